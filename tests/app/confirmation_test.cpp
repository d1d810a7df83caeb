// The generate command's confirmation: what it shows below its question,
// read from the real box the double-click opens.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

#include "app/data_source.h"
#include "app/db_grid_ex.h"
#include "app/form1.h"
#include "audit/gap_table.h"
#include "double_click.h"
#include "gap_rows.h"
#include "modal_answerer.h"

namespace {

const QString kNbsp(QChar(0x00A0));

class ConfirmationBox : public ::testing::Test {
protected:
    void SetUp() override {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Double-clicks a row and answers Cancel; returns the box that showed.
    SeenBox AskFor(int row) {
        ModalAnswerer answerer({QMessageBox::Cancel});
        const QRect cell = form.DBGridEx1->visualRect(form.ds1->index(row, TGapTable::Data));
        DoubleClick(form.DBGridEx1->viewport(), cell.center());
        EXPECT_EQ(answerer.Seen().size(), 1u);
        return answerer.Seen().empty() ? SeenBox{} : answerer.Seen()[0];
    }

    TForm1 form{[] { return QDate(2018, 9, 20); }};
};

TEST_F(ConfirmationBox, ShowsTheRowAsTheGridShowsItBelowTheQuestion) {
    AppendGaps(*form.FDMemTable1, {{4, QStringLiteral("13/09/2018 08:00:00 - 14/09/2018 17:10:41"), 1000.0,
                                    1012.34, 10, 11, 5.679},
                                   {9, QStringLiteral("14/09/2018 12:00:00 - 14/09/2018 13:00:00"), 60.0,
                                    61.5, 901, 902, std::nullopt}});

    const SeenBox box = AskFor(0);
    EXPECT_EQ(box.title, QStringLiteral("Gerar ABS"));
    EXPECT_EQ(box.text, QStringLiteral("Deseja gerar o ABS perdido?"));
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.informativeText, QStringLiteral("Bico: 4\n"
                                                  "Data: 13/09/2018 08:00:00 - 14/09/2018 17:10:41\n"
                                                  "EncerranteInicial: 1.000,00\n"
                                                  "EncerranteFinal: 1.012,34\n"
                                                  "Qtde: 12,34\n"
                                                  "Val. Un: 5,679\n"
                                                  "Total: R$") +
                                       kNbsp + QStringLiteral("70,08"));

    // A nozzle without a price: both cells are empty in the box as in the grid.
    EXPECT_EQ(AskFor(1).informativeText, QStringLiteral("Bico: 9\n"
                                                        "Data: 14/09/2018 12:00:00 - 14/09/2018 13:00:00\n"
                                                        "EncerranteInicial: 60,00\n"
                                                        "EncerranteFinal: 61,50\n"
                                                        "Qtde: 1,50\n"
                                                        "Val. Un: \n"
                                                        "Total: "));
}

TEST_F(ConfirmationBox, WarnsWhereTheChainRunsBackwardsInTime) {
    TGapTable &table = *form.FDMemTable1;
    table.Append();
    table.Field(TGapTable::Bico).SetAsInteger(5);
    table.Field(TGapTable::Data).SetAsString(QStringLiteral("21/09/2018 08:00:00 - 20/09/2018 08:00:00"));
    table.Field(TGapTable::EncerranteInicial).SetAsFloat(30.0);
    table.Field(TGapTable::EncerranteFinal).SetAsFloat(999970.0);
    table.Field(TGapTable::idVendaAnterior).SetAsLargeInt(52);
    table.Field(TGapTable::idVendaPosterior).SetAsLargeInt(51);
    table.Field(TGapTable::valUn).SetAsFloat(5.0);
    table.SetRunsBackwardsInTime(true);
    table.Post();
    table.First();

    const QStringList lines = AskFor(0).informativeText.split(u'\n');
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[6], QStringLiteral("Total: R$") + kNbsp + QStringLiteral("4.999.700,00"));
    EXPECT_EQ(lines[7], QString());
    EXPECT_EQ(lines[8], QStringLiteral("Atenção: aqui o encerrante volta no tempo (a venda anterior é mais "
                                       "recente que a seguinte). Pode ser virada do encerrante, troca de "
                                       "placa ou dado editado, e não abastecimento perdido."));
}

TEST_F(ConfirmationBox, AnEmptyGridAsksNothing) {
    ModalAnswerer answerer({QMessageBox::Ok});
    const QPoint blank(100, form.DBGridEx1->viewport()->height() / 2);
    DoubleClick(form.DBGridEx1->viewport(), blank);
    QTest::qWait(50);
    EXPECT_TRUE(answerer.Seen().empty());
    EXPECT_FALSE(form.ZConnection.Connected());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
