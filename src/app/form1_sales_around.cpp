/*
 * Reads the sales around the grid's current gap over the window's connection, turns them into the
 * same text the confirmation box uses for its details, and shows that in a separate window without
 * writing anything.
 */
#include "app/form1.h"
#include "app/gap_confirmation.h"
#include "app/list_line_text.h"
#include "app/list_status_line.h"
#include "app/sales_around_window.h"
#include "app/wait_cursor.h"
#include "audit/gap_table.h"
#include "audit/sales_around.h"
#include "exports/grid_columns.h"
#include "util/scope_exit.h"

void TForm1::ShowSalesAround() {
    const std::optional<Gap> gap = FDMemTable1->CurrentRow();
    if (!gap) {
        StatusLine->ShowNotice(NothingSelectedText(false));
        return;
    }
    // Declared outside the block so the sales outlive it; the wait cursor is reset where the block
    // ends, before the window opens, or when the read throws.
    std::vector<SaleAround> around;
    {
        // Read where the list came from, as a write would be; nothing is written.
        SetWaitCursor();
        const ScopeExit resetCursor([] { ResetCursor(); });
        around = ReadSalesAround(ZConnection, *gap);
    }
    const QLocale locale = QLocale::system();
    const QString title =
        QStringLiteral("Vendas ao redor da quebra do bico %1 (%2 a %3)")
            .arg(gap->Bico)
            .arg(ReadingText(gap->EncerranteInicial, locale), ReadingText(gap->EncerranteFinal, locale));
    auto *window = new SalesAroundWindow(title, SalesAroundText(around, locale), this);
    window->show();
}
