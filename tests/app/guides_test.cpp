// The operator's guide in English and in Portuguese (F1 shows the latter)
// tell the same: the same sections in the same order at the same depths,
// each with the same kinds of examples, and both show the commands and
// captions that are the same in either language.
#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

// A section of a guide: its heading's depth and title, and the language of
// each fenced example in it.
struct Section {
    int depth = 0;
    QString title;
    QStringList examples;
};

std::vector<Section> Sections(const QString &path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<Section> sections;
    bool inExample = false;
    static const QRegularExpression heading(QStringLiteral("^(#+) (.+)$"));
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(QStringLiteral("```"))) {
            if (!inExample && !sections.empty()) sections.back().examples << line.mid(3).trimmed();
            inExample = !inExample;
            continue;
        }
        if (inExample) continue;  // a shell comment is no heading
        if (const QRegularExpressionMatch match = heading.match(line); match.hasMatch())
            sections.push_back({static_cast<int>(match.capturedLength(1)), match.captured(2), {}});
    }
    EXPECT_FALSE(inExample) << path.toStdString() << ": an example is not closed";
    return sections;
}

QString Text(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

const QString kEnglish = QStringLiteral(QE_DOCS_DIR "/operator.md");
const QString kPortuguese = QStringLiteral(QE_DOCS_DIR "/operator.pt_BR.md");

TEST(OperatorGuides, HaveTheSameSectionsInTheSameOrder) {
    const std::vector<Section> english = Sections(kEnglish);
    const std::vector<Section> portuguese = Sections(kPortuguese);
    ASSERT_GE(english.size(), 10u);
    ASSERT_EQ(english.size(), portuguese.size());
    for (std::size_t i = 0; i < english.size(); ++i) {
        SCOPED_TRACE(english[i].title.toStdString() + " / " + portuguese[i].title.toStdString());
        EXPECT_EQ(english[i].depth, portuguese[i].depth);
        EXPECT_EQ(english[i].examples, portuguese[i].examples);
    }
}

TEST(OperatorGuides, BothShowTheWindowsCaptionsAndTheBatchProgramsScheduling) {
    for (const QString &path : {kEnglish, kPortuguese}) {
        SCOPED_TRACE(path.toStdString());
        const QString text = Text(path).simplified();  // a text may be broken across lines
        for (const char *shown :
             {"Gravar ABS das selecionadas…", "Gerar ABS…", "Mostrar detalhes…", "Cancelar",
              "Falta em vendas o índice (idBico, encerranteFinal, idVenda)",
              "31/10/2026 23:50:00 - 01/11/2026 00:10:00",
              "quebra-encerrante-lote --postos postos.ini --mes-anterior --saida /srv/auditoria "
              "--pasta-do-periodo",
              "SuccessExitStatus=1", "OnCalendar=*-*-01 06:00:00",
              "/usr/share/doc/quebra-encerrante/examples/",
              "0 6 1 * * auditoria /usr/bin/quebra-encerrante-lote", "\\%", "--version", "senha_arquivo"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
    }
}

}  // namespace
