#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "audit/analysis.h"
#include "audit/gap_table.h"
#include "calc/exception.h"

namespace {

using Type = TGapField::DataType;

class GapTable : public ::testing::Test {
protected:
    GapTable() {
        table.OnCalcFields = FDMemTable1CalcFields;
        table.CreateDataSet();
    }

    // Appends and posts one complete gap row.
    void AddRow(int bico, const QString &data, double from, double to, double price) {
        table.Append();
        table.Field(TGapTable::Bico).SetAsInteger(bico);
        table.Field(TGapTable::Data).SetAsString(data);
        table.Field(TGapTable::EncerranteInicial).SetAsFloat(from);
        table.Field(TGapTable::EncerranteFinal).SetAsFloat(to);
        table.Field(TGapTable::idVendaAnterior).SetAsLargeInt(5000000000LL + bico);
        table.Field(TGapTable::idVendaPosterior).SetAsLargeInt(5000000001LL + bico);
        table.Field(TGapTable::valUn).SetAsFloat(price);
        table.Post();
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
    ASSERT_EQ(int(std::size(expected)), TGapTable::ColumnCount);
    for (int c = 0; c < TGapTable::ColumnCount; ++c) {
        const TGapField &field = table.Field(TGapTable::Column(c));
        SCOPED_TRACE(expected[c].name);
        EXPECT_EQ(field.FieldName(), QLatin1String(expected[c].name));
        EXPECT_EQ(field.Type(), expected[c].type);
        EXPECT_EQ(field.Calculated(), expected[c].calculated);
        EXPECT_EQ(table.headerData(c, Qt::Horizontal).toString(), QLatin1String(expected[c].name));
        EXPECT_EQ(table.FindField(QString::fromLatin1(expected[c].name).toUpper()), &field);
    }
    EXPECT_EQ(table.Field(TGapTable::Data).Size(), 60);
    EXPECT_EQ(table.FindField(QStringLiteral("Nothing")), nullptr);
}

TEST_F(GapTable, CurrencyFieldsKeepFourPlacesAndHandBackThatDouble) {
    struct Case {
        double given;
        std::int64_t raw;
    };
    const Case cases[] = {
        {5.679, 56790}, {1012.34, 10123400}, {1.23456, 12346}, {-2.5, -25000},
        {-0.00004, 0},  {2.35495, 23550},  // the product with 10 000 lies just above 23 549.5
    };
    for (const Case &c : cases) {
        table.Append();
        table.Field(TGapTable::valUn).SetAsFloat(c.given);
        SCOPED_TRACE(c.given);
        EXPECT_EQ(table.Field(TGapTable::valUn).AsCurrency().Raw(), c.raw);
        EXPECT_EQ(table.Field(TGapTable::valUn).AsFloat(), Currency::FromRaw(c.raw).ToDouble());
    }
}

TEST_F(GapTable, EmptyFieldsAreNullAndReadZero) {
    table.Append();
    for (int c = 0; c < TGapTable::ColumnCount; ++c) {
        const TGapField &field = table.Field(TGapTable::Column(c));
        if (field.Calculated()) continue;
        SCOPED_TRACE(field.FieldName().toStdString());
        EXPECT_TRUE(field.IsNull());
        EXPECT_FALSE(field.Value().isValid());
        EXPECT_EQ(field.AsString(), QString());
        if (field.Type() != Type::String) {
            EXPECT_EQ(field.AsFloat(), 0.0);
        }
    }
    table.Post();
    EXPECT_EQ(table.RecordCount(), 1);
    for (int c = 0; c < TGapTable::ColumnCount; ++c) {
        if (table.Field(TGapTable::Column(c)).Calculated()) continue;
        EXPECT_FALSE(table.data(table.index(0, c)).isValid()) << c;
    }
    // The calculated fields of an empty row still compute: 0 - 0 and 0 x 0.
    EXPECT_EQ(table.Field(TGapTable::Qtde).AsFloat(), 0.0);
    EXPECT_EQ(table.Field(TGapTable::Total).AsFloat(), 0.0);
}

TEST_F(GapTable, DataIsCutToSixtyWholeCharacters) {
    const QString ascii61 = QString(61, u'x');
    const QString accented = QString(59, u'x') + QStringLiteral("éé");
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
        table.Append();
        table.Field(TGapTable::Data).SetAsString(c.given);
        EXPECT_EQ(table.Field(TGapTable::Data).AsString(), c.stored) << c.given.toStdString();
    }
    table.Append();
    table.Field(TGapTable::Data).SetAsString(QStringLiteral("14/09/2018 17:10:41 - 14/09/2018 17:20:00"));
    table.Post();
    EXPECT_EQ(table.data(table.index(table.RecordCount() - 1, TGapTable::Data)),
              QVariant(QStringLiteral("14/09/2018 17:10:41 - 14/09/2018 17:20:00")));
}

TEST_F(GapTable, CalculatedFieldsFollowTheRowWhileFillingAndWhenRead) {
    table.Append();
    table.Field(TGapTable::EncerranteInicial).SetAsFloat(1000.0);
    table.Field(TGapTable::EncerranteFinal).SetAsFloat(1012.34);
    // Filling: Qtde is there before valUn, Total reads 0 without a price.
    EXPECT_EQ(table.Field(TGapTable::Qtde).AsFloat(), 12.340000000000032);
    EXPECT_EQ(table.Field(TGapTable::Total).AsFloat(), 0.0);
    table.Field(TGapTable::valUn).SetAsFloat(5.679);
    EXPECT_EQ(table.Field(TGapTable::Total).AsFloat(), 70.08);
    table.Post();

    AddRow(2, QStringLiteral("b"), 1000.004, 1000.056, 4.5);  // stored as 1000.004 and 1000.056
    table.SetRecNo(0);
    EXPECT_EQ(table.Field(TGapTable::Qtde).AsFloat(), 12.340000000000032);
    EXPECT_EQ(table.Field(TGapTable::Total).AsFloat(), 70.08);
    EXPECT_EQ(table.data(table.index(0, TGapTable::Qtde)), QVariant(12.340000000000032));
    EXPECT_EQ(table.data(table.index(0, TGapTable::Total)), QVariant(70.08));
    EXPECT_EQ(table.data(table.index(1, TGapTable::Total)), QVariant(0.23));  // 4.5 x 0.052 = 0.234
    // Reading another row did not move the current one.
    EXPECT_EQ(table.RecNo(), 0);
    EXPECT_EQ(table.Field(TGapTable::Total).AsFloat(), 70.08);
}

TEST_F(GapTable, ModelHandsOutRawValues) {
    AddRow(7, QStringLiteral("14/09/2018 - 30/12/1899"), 0.0, 500.0, 4.5);
    const QModelIndex bico = table.index(0, TGapTable::Bico);
    EXPECT_EQ(table.data(bico).typeId(), QMetaType::Int);
    EXPECT_EQ(table.data(bico, Qt::EditRole), QVariant(7));
    EXPECT_EQ(table.data(table.index(0, TGapTable::idVendaPosterior)), QVariant(qlonglong(5000000008LL)));
    EXPECT_EQ(table.data(table.index(0, TGapTable::EncerranteFinal)), QVariant(500.0));
    EXPECT_EQ(table.data(table.index(0, TGapTable::valUn)), QVariant(4.5));
    EXPECT_EQ(table.data(table.index(0, TGapTable::Total)), QVariant(2250.0));
    EXPECT_FALSE(table.data(bico, Qt::ToolTipRole).isValid());
}

TEST_F(GapTable, FirstPostsTheRowBeingFilled) {
    AddRow(1, QStringLiteral("a"), 1000.0, 1000.06, 5.679);
    // A row stopped before its price, as when ValVenda is NULL.
    table.Append();
    table.Field(TGapTable::Bico).SetAsInteger(9);
    table.Field(TGapTable::EncerranteInicial).SetAsFloat(100.0);
    table.Field(TGapTable::EncerranteFinal).SetAsFloat(101.5);
    EXPECT_TRUE(table.Inserting());
    EXPECT_EQ(table.RecordCount(), 1);

    table.First();
    EXPECT_FALSE(table.Inserting());
    ASSERT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(table.RecNo(), 0);
    table.SetRecNo(1);
    EXPECT_EQ(table.Field(TGapTable::Bico).AsInteger(), 9);
    EXPECT_TRUE(table.Field(TGapTable::valUn).IsNull());
    EXPECT_EQ(table.Field(TGapTable::Qtde).AsFloat(), 1.5);
    // Without a price there is no total either: empty, not 0.
    EXPECT_TRUE(table.Field(TGapTable::Total).IsNull());
}

TEST_F(GapTable, RowsAreOnlyAppendedNeverEdited) {
    AddRow(1, QStringLiteral("a"), 1.0, 2.0, 3.0);
    // Outside a row being filled nothing is written, and calculated fields
    // belong to the handler alone.
    EXPECT_THROW(table.Field(TGapTable::Bico).SetAsInteger(2), Exception);
    table.Append();
    EXPECT_THROW(table.Field(TGapTable::Qtde).SetAsFloat(1.0), Exception);
    EXPECT_THROW(table.Field(TGapTable::Bico).SetAsString(QStringLiteral("x")), Exception);
    EXPECT_THROW(table.Field(TGapTable::Bico).SetAsLargeInt(1LL << 40), Exception);
    table.Post();
    EXPECT_EQ(table.RecordCount(), 2);

    TGapTable closed;
    EXPECT_THROW(closed.Append(), Exception);
}

TEST_F(GapTable, DeleteRemovesTheCurrentRowAndKeepsAValidPosition) {
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (int bico = 1; bico <= 3; ++bico) AddRow(bico, QStringLiteral("x"), 1.0, 2.0, 3.0);
    QSignalSpy current(&table, &TGapTable::currentRowChanged);

    table.SetRecNo(1);
    table.Delete();
    ASSERT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_EQ(table.Field(TGapTable::Bico).AsInteger(), 3);
    table.Delete();
    EXPECT_EQ(table.RecNo(), 0);
    EXPECT_EQ(table.Field(TGapTable::Bico).AsInteger(), 1);
    table.Delete();
    EXPECT_EQ(table.RecNo(), -1);
    EXPECT_TRUE(table.IsEmpty());
    table.Delete();  // an empty table ignores it
    EXPECT_EQ(current.count(), 4);
    EXPECT_EQ(current.last().at(0).toInt(), -1);
}

TEST_F(GapTable, AFillBetweenDisableAndEnableControlsIsOneReset) {
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    AddRow(99, QStringLiteral("old"), 1.0, 2.0, 3.0);
    QSignalSpy resets(&table, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&table, &QAbstractItemModel::rowsInserted);
    QSignalSpy current(&table, &TGapTable::currentRowChanged);

    table.DisableControls();
    table.DisableControls();  // nested calls count
    table.EmptyDataSet();
    for (int bico = 1; bico <= 50; ++bico) AddRow(bico, QStringLiteral("x"), 1.0, 2.0, 3.0);
    table.First();
    table.EnableControls();
    EXPECT_TRUE(table.ControlsDisabled());
    EXPECT_EQ(resets.count(), 0);
    table.EnableControls();
    EXPECT_FALSE(table.ControlsDisabled());
    table.EnableControls();  // unbalanced: ignored

    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.at(0).at(0).toInt(), 0);
    EXPECT_EQ(table.rowCount(), 50);
    EXPECT_EQ(table.data(table.index(49, TGapTable::Bico)), QVariant(50));
}

}  // namespace
