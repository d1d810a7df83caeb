/*
 * Checks the in-memory table that holds the gaps found between sales and serves them to a Qt view
 * as an item model. Rows go in through Append, which trims the text and fills the calculated
 * fields, and come back out either as Gap values or as variants by column and role. The tests
 * share a fixture whose table is opened by CreateDataSet first, since Append on an unopened table
 * throws. The later tests follow the current-row position and the signals it sends while rows are
 * deleted or refilled in bulk.
 */
#include <gtest/gtest.h>

#include "gap_rows.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "audit/gap_table.h"
#include "calc/exception.h"

namespace {

using Type = TGapTable::FieldType;

class GapTable : public ::testing::Test {
protected:
    GapTable() { table.CreateDataSet(); }

    // The sale ids start above five thousand million, beyond 32 bits, so an id narrowed to int on
    // its way through the table would show up as a wrong value.
    static Gap Row(int bico, const QString &data, double from, double to, std::optional<double> price) {
        return GapOf({bico, data, from, to, 5000000000LL + bico, 5000000001LL + bico, price});
    }

    void AddRow(int bico, const QString &data, double from, double to, std::optional<double> price) {
        table.Append(Row(bico, data, from, to, price));
    }

    TGapTable table;
};

TEST_F(GapTable, HasTheNineFieldsInOrderWithTheirKindsAndTypes) {
    struct Expected {
        const char *name;
        Type type;
        bool calculated;
    };
    const Expected expected[] = {
        {"Bico", Type::Integer, false},
        {"Data", Type::String, false},
        {"EncerranteInicial", Type::Currency, false},
        {"EncerranteFinal", Type::Currency, false},
        {"Qtde", Type::Float, true},
        {"idVendaAnterior", Type::LargeInt, false},
        {"idVendaPosterior", Type::LargeInt, false},
        {"valUn", Type::Currency, false},
        {"Total", Type::Float, true},
    };
    ASSERT_EQ(table.columnCount(), TGapTable::ColumnCount);
    // Ties the list above to the column count before the loop indexes it; a column added to the
    // table without an entry here stops the test instead of reading past the array.
    ASSERT_EQ(int(std::size(expected)), TGapTable::ColumnCount);
    for (int c = 0; c < TGapTable::ColumnCount; ++c) {
        const auto column = TGapTable::Column(c);
        SCOPED_TRACE(expected[c].name);
        EXPECT_EQ(TGapTable::FieldName(column), QLatin1String(expected[c].name));
        EXPECT_EQ(TGapTable::TypeOf(column), expected[c].type);
        EXPECT_EQ(TGapTable::Calculated(column), expected[c].calculated);
        EXPECT_EQ(table.headerData(c, Qt::Horizontal).toString(), QLatin1String(expected[c].name));
    }
    EXPECT_EQ(TGapTable::kDataSize, 60);
}

TEST_F(GapTable, DataIsCutToSixtyWholeCharacters) {
    const QString ascii61 = QString(61, u'x');
    // 61 characters but 63 bytes in UTF-8, so a cut counted in bytes would lose more than the one
    // final letter expected here.
    const QString accented = QString(59, u'x') + QStringLiteral("éé");
    // 59 letters, one character stored as a surrogate pair, then a y: 61 characters in 62 UTF-16
    // units. Keeping 60 characters therefore means keeping 61 units, and only the y goes.
    const QString outsideBmp =
        QString(59, u'x') + QString::fromUtf8("\xF0\x9E\xA5\x91") + QStringLiteral("y");
    const QString tibetan =
        QString::fromUtf8("\xE0\xBC\xA2\xE0\xBC\xA0");  // two characters, three bytes each
    struct Case {
        QString given;
        QString stored;
    };
    const Case cases[] = {
        {ascii61, ascii61.left(60)},
        {QString(60, u'x'), QString(60, u'x')},
        {accented, accented.left(60)},
        // A character of two UTF-16 units counts once and is never split.
        {outsideBmp, outsideBmp.left(61)},
        {tibetan, tibetan},
        {QString(), QString()},
    };
    for (const Case &c : cases) {
        AddRow(1, c.given, 1.0, 2.0, 3.0);
        const int last = table.RecordCount() - 1;
        EXPECT_EQ(table.Row(last).Data, c.stored) << c.given.toStdString();
        EXPECT_EQ(table.data(table.index(last, TGapTable::Data)), QVariant(c.stored));
    }
}

// The table computes Qtde and Total itself when a row is appended, whatever
// the row held: the difference and the product in extended precision, the
// total rounded to two places; no price, no total (empty, not 0).
TEST_F(GapTable, AppendComputesQtdeAndTotal) {
    // The -1 values planted in Qtde and Total must not survive Append. 1012.34 - 1000 times 5.679
    // is 70.07886, stored as 70.08.
    Gap given = Row(1, QStringLiteral("a"), 1000.0, 1012.34, 5.679);
    given.Qtde = -1;
    given.Total = -1;
    table.Append(given);
    AddRow(2, QStringLiteral("b"), 1000.004, 1000.056, 4.5);  // 4.5 x 0.052 = 0.234
    AddRow(9, QStringLiteral("c"), 100.0, 101.5, std::nullopt);
    AddRow(3, QStringLiteral("d"), 0.0, 0.0, 0.0);
    // Qtde is the difference of the two stored doubles, not of the decimals.
    AddRow(4, QStringLiteral("e"), 1000.00, 1000.06, 5.679);  // 0.34074
    AddRow(5, QStringLiteral("f"), 0.00, 500.00, 4.5);
    // A price of zero is still a price, so Total is 0.0 here, while the row for nozzle 9 with no
    // price gets an empty Total.
    AddRow(6, QStringLiteral("g"), 1000.00, 1000.06, 0.0);

    struct Expected {
        double qtde;
        std::optional<double> total;
    };
    // Compared exactly, without a tolerance: the subtractions are written out so that they carry
    // the same binary error as the table's own, for example 12.340000000000032 rather than 12.34.
    const Expected expected[] = {{12.340000000000032, 70.08}, {1000.056 - 1000.004, 0.23},
                                 {1.5, std::nullopt},         {0.0, 0.0},
                                 {1000.06 - 1000.00, 0.34},   {500.0, 2250.0},
                                 {1000.06 - 1000.00, 0.0}};
    for (int r = 0; r < static_cast<int>(std::size(expected)); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(table.Row(r).Qtde, expected[r].qtde);
        EXPECT_EQ(table.Row(r).Total, expected[r].total);
        EXPECT_EQ(table.data(table.index(r, TGapTable::Qtde)), QVariant(expected[r].qtde));
        EXPECT_EQ(table.data(table.index(r, TGapTable::Total)),
                  expected[r].total ? QVariant(*expected[r].total) : QVariant());
    }
    EXPECT_FALSE(table.data(table.index(2, TGapTable::valUn)).isValid());
}

TEST_F(GapTable, ModelHandsOutRawValuesAndTheKindInItsRoles) {
    // The kind and its reason are set by hand because the fixture's Row takes neither; the second
    // row keeps the defaults and so reads as a lost fueling with an empty reason.
    Gap jump = Row(7, QStringLiteral("14/09/2018 - 30/12/1899"), 0.0, 500.0, 4.5);
    jump.kind = GapKind::Discontinuity;
    jump.kindReason = QStringLiteral("500,00 L em 1 minuto");
    table.Append(jump);
    AddRow(8, QStringLiteral("x"), 1.0, 2.0, 1.0);
    const QModelIndex bico = table.index(0, TGapTable::Bico);
    EXPECT_EQ(table.data(bico).typeId(), QMetaType::Int);
    EXPECT_EQ(table.data(bico, Qt::EditRole), QVariant(7));
    // 5000000001 plus nozzle 7.
    EXPECT_EQ(table.data(table.index(0, TGapTable::idVendaPosterior)), QVariant(qlonglong(5000000008LL)));
    EXPECT_EQ(table.data(table.index(0, TGapTable::EncerranteFinal)), QVariant(500.0));
    EXPECT_EQ(table.data(table.index(0, TGapTable::valUn)), QVariant(4.5));
    EXPECT_EQ(table.data(table.index(0, TGapTable::Total)), QVariant(2250.0));
    EXPECT_FALSE(table.data(bico, Qt::ToolTipRole).isValid());
    EXPECT_EQ(table.data(bico, TGapTable::KindRole), QVariant(QStringLiteral("Descontinuidade")));
    EXPECT_EQ(table.data(bico, TGapTable::ReasonRole), QVariant(QStringLiteral("500,00 L em 1 minuto")));
    EXPECT_EQ(table.data(table.index(1, 0), TGapTable::KindRole),
              QVariant(QStringLiteral("Abastecimento perdido")));
    EXPECT_EQ(table.data(table.index(1, 0), TGapTable::ReasonRole), QVariant(QString()));
}

TEST_F(GapTable, TheCurrentRowIsHandedOutAsAValue) {
    EXPECT_FALSE(table.CurrentRow());
    AddRow(1, QStringLiteral("a"), 1.0, 2.0, 3.0);
    AddRow(2, QStringLiteral("b"), 1.0, 2.0, 3.0);
    EXPECT_EQ(table.RecNo(), 1);  // the appended row is current
    table.First();
    const std::optional<Gap> current = table.CurrentRow();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->Bico, 1);
    table.EmptyDataSet();
    EXPECT_EQ(current->Bico, 1);  // a copy: the command keeps it whatever the table does
    EXPECT_FALSE(table.CurrentRow());

    // CreateDataSet is deliberately not called on this one.
    TGapTable closed;
    EXPECT_THROW(closed.Append(Gap()), Exception);
}

TEST_F(GapTable, AnErrorInTheCalculatedFieldsAddsNoRow) {
    // A total beyond what the rounding can hold fails the append itself.
    Gap huge = Row(1, QStringLiteral("x"), 0.0, 900000000000.0, 900000000.0);
    // The readings and the price are acceptable one by one; it is their product, 8.1e20, that no
    // 64-bit integer can hold. The calculation has to fail before the row is inserted, or the
    // table would keep a half-computed row and a moved position.
    EXPECT_THROW(table.Append(huge), Exception);
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.RecNo(), -1);
}

TEST_F(GapTable, DeleteRemovesTheCurrentRowAndKeepsAValidPosition) {
    // The tester watches the model's signals from here on and aborts the run if a removal is
    // announced inconsistently with the row count.
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (int bico = 1; bico <= 3; ++bico) AddRow(bico, QStringLiteral("x"), 1.0, 2.0, 3.0);
    QSignalSpy current(&table, &TGapTable::currentRowChanged);

    // Rows 0, 1, 2 hold nozzles 1, 2, 3. Deleting row 1 lets nozzle 3 slide into its place;
    // deleting that last row steps back to row 0; deleting the only one left gives -1.
    table.SetRecNo(1);
    table.Delete();
    ASSERT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_EQ(table.CurrentRow()->Bico, 3);
    table.Delete();
    EXPECT_EQ(table.RecNo(), 0);
    EXPECT_EQ(table.CurrentRow()->Bico, 1);
    table.Delete();
    EXPECT_EQ(table.RecNo(), -1);
    EXPECT_TRUE(table.IsEmpty());
    table.Delete();  // an empty table ignores it
    // One for the move to row 1 and one for each delete that removed a row. The first delete
    // counts although RecNo stays 1, because a different row is now under it; the delete on the
    // empty table adds none.
    EXPECT_EQ(current.count(), 4);
    EXPECT_EQ(current.last().at(0).toInt(), -1);
}

TEST_F(GapTable, AFillBetweenDisableAndEnableControlsIsOneReset) {
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    AddRow(99, QStringLiteral("old"), 1.0, 2.0, 3.0);
    // The spies are attached after the old row is added, so its insertion is not counted.
    QSignalSpy resets(&table, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&table, &QAbstractItemModel::rowsInserted);
    QSignalSpy current(&table, &TGapTable::currentRowChanged);

    table.DisableControls();
    table.DisableControls();  // nested calls count
    table.EmptyDataSet();
    for (int bico = 1; bico <= 50; ++bico) AddRow(bico, QStringLiteral("x"), 1.0, 2.0, 3.0);
    table.First();
    table.EnableControls();
    // Two disables need two enables: the first only lowers the nesting, and the view must hear
    // nothing yet.
    EXPECT_TRUE(table.ControlsDisabled());
    EXPECT_EQ(resets.count(), 0);
    table.EnableControls();
    EXPECT_FALSE(table.ControlsDisabled());
    table.EnableControls();  // unbalanced: ignored

    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
    // The fifty appends and First collapse into a single notice carrying the final position, row
    // 0.
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.at(0).at(0).toInt(), 0);
    EXPECT_EQ(table.rowCount(), 50);
    // Row numbers start at 0, so the fiftieth nozzle sits at 49, and the old row 99 is gone.
    EXPECT_EQ(table.data(table.index(49, TGapTable::Bico)), QVariant(50));
}

}  // namespace
