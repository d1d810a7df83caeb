/*
 * Turns the arguments of the batch program into checked BatchOptions, or into a refusal text in
 * Portuguese. ReadCommandLine works in two passes: the first collects names and values and refuses
 * unknown, repeated or incomplete options, the second checks the values in a fixed order, so the
 * problem told first does not depend on the order typed. It stops at the first problem.
 * PreviousMonth supplies the period when no dates are given, and PeriodFolderName gives the folder
 * name for a period.
 */
#include "batch/batch_options.h"

#include <QMap>
#include <string_view>
#include <tuple>

#include "calc/decimal_integer.h"

namespace {

// The options that need a value. A new one has to be added here as well as read in
// ReadCommandLine, or it is refused as unknown.
const QStringList kValueOptions = {QStringLiteral("--postos"),   QStringLiteral("--de"),
                                   QStringLiteral("--ate"),      QStringLiteral("--bico"),
                                   QStringLiteral("--paralelo"), QStringLiteral("--saida"),
                                   QStringLiteral("--limite")};
const QString kPreviousMonth = QStringLiteral("--mes-anterior");
const QString kFolderPerPeriod = QStringLiteral("--pasta-do-periodo");

QString Refused(const QString &why) {
    return why + QStringLiteral(" Veja quebra-encerrante-lote --help.");
}

// AAAA-MM-DD, a real calendar date.
std::optional<QDate> IsoDate(const QString &text) {
    static const QString format = QStringLiteral("yyyy-MM-dd");
    // The length test insists on padded digits: 2024-1-5 has 8 characters, not 10, and stops here.
    // 2023-02-29 has the right length and is refused by isValid below.
    if (text.size() != format.size()) return std::nullopt;
    const QDate date = QDate::fromString(text, format);
    if (!date.isValid()) return std::nullopt;
    return date;
}

// Reads a number within lowest and highest, both included; nullopt stands for unreadable text and
// for a number out of range alike, so the caller's message has to cover both.
std::optional<int> WholeNumber(const QString &text, int lowest, int highest) {
    // A sign is refused before the digits are read, so +4 is not accepted as another way to write
    // 4.
    if (text.startsWith(u'+') || text.startsWith(u'-')) return std::nullopt;
    // The view points into the text's own characters without a copy, so it may not outlive the
    // text.
    const std::optional<std::int32_t> value = ReadDecimalInt32(
        std::u16string_view(QStringView(text).utf16(), static_cast<std::size_t>(text.size())));
    if (!value || *value < lowest || *value > highest) return std::nullopt;
    return value;
}

}  // namespace

std::pair<QDate, QDate> PreviousMonth(const QDate &today) {
    // Going back from day 1 avoids the cut to a shorter month. For 2024-03-31 the steps are
    // 2024-03-01, then 2024-02-01, and daysInMonth gives 29, so the result is 2024-02-01 to
    // 2024-02-29. In January addMonths also steps the year back.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    return {first, QDate(first.year(), first.month(), first.daysInMonth())};
}

QString PeriodFolderName(const AuditPeriod &period) {
    const QDate first = period.FirstDay();
    const QDate last = period.LastDay();
    // The last day is compared with the end of the first day's own month, so just one whole month
    // gets the short name. 2024-02-01 to 2024-02-29 gives 2024-02; ending on the 28th gives
    // 2024-02-01_a_2024-02-28, and two whole months also get the long form.
    if (first.day() == 1 && last == QDate(first.year(), first.month(), first.daysInMonth()))
        return first.toString(QStringLiteral("yyyy-MM"));
    const QString iso = QStringLiteral("yyyy-MM-dd");
    return first.toString(iso) + QStringLiteral("_a_") + last.toString(iso);
}

// The list must not hold the program's name, as its first element is read as an option like the
// others. The current date is passed in, so the same arguments and date give the same period.
CommandLine ReadCommandLine(const QStringList &arguments, const QDate &today) {
    CommandLine result;
    QMap<QString, QString> values;
    bool previousMonth = false;
    bool folderPerPeriod = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // Returns at once, so what follows --help is not looked at and missing options are not
        // reported; a mistake before it is still refused first.
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
            result.help = true;
            return result;
        }
        if (argument == QStringLiteral("--version")) {
            result.version = true;
            return result;
        }
        if (argument == kPreviousMonth) {
            if (previousMonth)
                return {std::nullopt, false, Refused(QStringLiteral("--mes-anterior dado duas vezes."))};
            previousMonth = true;
            continue;
        }
        if (argument == kFolderPerPeriod) {
            if (folderPerPeriod)
                return {std::nullopt, false, Refused(QStringLiteral("--pasta-do-periodo dado duas vezes."))};
            folderPerPeriod = true;
            continue;
        }
        QString name = argument;
        std::optional<QString> value;
        // Splits at the first equals sign, so --saida=a=b gives the value a=b. With --saida= the
        // value is present but empty, and the next argument is not taken in its place. As the text
        // starts with two dashes, the test above 0 just means that a sign was found.
        if (const qsizetype equals = argument.indexOf(u'=');
            argument.startsWith(QStringLiteral("--")) && equals > 0) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
        }
        // The flags without a value were handled above in their bare form, so --mes-anterior=x
        // arrives here and is refused as unknown. The message quotes the whole argument, not just
        // the name.
        if (!kValueOptions.contains(name))
            return {std::nullopt, false,
                    Refused(QStringLiteral("Opção desconhecida: \"%1\".").arg(argument))};
        if (!value) {
            if (i + 1 >= arguments.size())
                return {std::nullopt, false, Refused(QStringLiteral("Falta o valor de %1.").arg(name))};
            // Moves the loop's own index on, so the value is not read again as an option. It is
            // taken whatever it looks like, even if it starts with two dashes.
            value = arguments[++i];
        }
        // A repeated option is refused instead of letting the last one win; --bico=1 followed by
        // --bico 2 counts as a repeat, since both forms end up under the same name.
        if (values.contains(name))
            return {std::nullopt, false, Refused(QStringLiteral("%1 dado duas vezes.").arg(name))};
        values.insert(name, *value);
    }

    BatchOptions options;
    options.folderPerPeriod = folderPerPeriod;
    const auto missing = [](const QString &name) {
        return CommandLine{std::nullopt, false, Refused(QStringLiteral("Falta a opção %1.").arg(name))};
    };
    if (!values.contains(QStringLiteral("--postos"))) return missing(QStringLiteral("--postos"));
    if (!values.contains(QStringLiteral("--saida"))) return missing(QStringLiteral("--saida"));
    options.stationsFile = values.value(QStringLiteral("--postos"));
    options.outputFolder = values.value(QStringLiteral("--saida"));
    // Present is not the same as filled: --saida= passes the two tests above and is caught here.
    if (options.stationsFile.isEmpty() || options.outputFolder.isEmpty())
        return {std::nullopt, false, Refused(QStringLiteral("--postos e --saida não podem ser vazios."))};

    const bool from = values.contains(QStringLiteral("--de"));
    const bool to = values.contains(QStringLiteral("--ate"));
    // Has to come before the period is chosen: the branch for the previous month does not look at
    // --de and --ate, which would otherwise be dropped without a word.
    if (previousMonth && (from || to))
        return {std::nullopt, false,
                Refused(QStringLiteral("Use --de e --ate ou --mes-anterior, não os dois."))};
    if (previousMonth) {
        std::tie(options.start, options.end) = PreviousMonth(today);
    } else {
        // One date alone is refused too; there is no period with an open end.
        if (!from || !to)
            return {std::nullopt, false,
                    Refused(QStringLiteral("Falta o período: --de AAAA-MM-DD --ate AAAA-MM-DD, ou "
                                           "--mes-anterior."))};
        for (const QString &name : {QStringLiteral("--de"), QStringLiteral("--ate")}) {
            const std::optional<QDate> date = IsoDate(values.value(name));
            if (!date)
                return {std::nullopt, false,
                        Refused(QStringLiteral("%1 \"%2\" não é uma data AAAA-MM-DD.")
                                    .arg(name, values.value(name)))};
            (name == QStringLiteral("--de") ? options.start : options.end) = *date;
        }
        // Equal dates pass and give a period of one day.
        if (options.start > options.end)
            return {std::nullopt, false, Refused(QStringLiteral("--de é depois de --ate."))};
    }

    if (values.contains(QStringLiteral("--bico"))) {
        // Nozzle 0 is accepted, and the upper bound is the largest 32-bit integer. Without the
        // option the nozzle stays unset, which stands for all nozzles.
        const std::optional<int> nozzle = WholeNumber(values.value(QStringLiteral("--bico")), 0, 2147483647);
        if (!nozzle)
            return {std::nullopt, false,
                    Refused(QStringLiteral("--bico \"%1\" não é um número de bico.")
                                .arg(values.value(QStringLiteral("--bico"))))};
        options.nozzle = *nozzle;
    }
    // Without the option the value that BatchOptions starts with stays. 0 is refused, as at least
    // one station has to be analysed at a time. The bound in the message comes from the same
    // constant as the check.
    if (values.contains(QStringLiteral("--paralelo"))) {
        const std::optional<int> parallel =
            WholeNumber(values.value(QStringLiteral("--paralelo")), 1, kMaxParallel);
        if (!parallel)
            return {std::nullopt, false,
                    Refused(QStringLiteral("--paralelo \"%1\" não é um número de 1 a %2.")
                                .arg(values.value(QStringLiteral("--paralelo")))
                                .arg(kMaxParallel))};
        options.parallel = *parallel;
    }
    if (values.contains(QStringLiteral("--limite"))) {
        const std::optional<int> seconds =
            WholeNumber(values.value(QStringLiteral("--limite")), 1, kMaxStationSeconds);
        if (!seconds)
            return {std::nullopt, false,
                    Refused(QStringLiteral("--limite \"%1\" não é um número de segundos de 1 a %2.")
                                .arg(values.value(QStringLiteral("--limite")))
                                .arg(kMaxStationSeconds))};
        options.stationSeconds = *seconds;
    }
    // The options are put into the result only here, so a result that holds them has passed all
    // the checks above.
    result.options = options;
    return result;
}

QString BatchHelpText() {
    // The limit and the defaults are filled in from the constants at the end, in the order of the
    // markers %1 to %3, so the help follows when a constant changes. The option names and the exit
    // codes are plain text and have to be kept in step by hand.
    return QStringLiteral(
               "Uso: quebra-encerrante-lote --postos ARQUIVO (--de AAAA-MM-DD --ate AAAA-MM-DD | "
               "--mes-anterior)\n"
               "                            [--bico N] [--paralelo N] [--limite S] --saida PASTA\n"
               "                            [--pasta-do-periodo]\n"
               "\n"
               "Lista as quebras de encerrante de um período em vários postos, sem gravar nada\n"
               "em banco algum: para cada posto, PASTA/<nome>.csv e PASTA/<nome>.pdf, iguais aos\n"
               "que a janela do quebra-encerrante exporta; e PASTA/resumo.csv, uma linha por posto.\n"
               "\n"
               "Opções:\n"
               "  --postos ARQUIVO  arquivo INI dos postos, uma seção por posto:\n"
               "                      [nome]              nome dos arquivos do posto\n"
               "                      host = ...\n"
               "                      porta = 3306        (padrão 3306)\n"
               "                      banco = ...\n"
               "                      usuario = ...\n"
               "                      senha_env = VARIAVEL   a senha numa variável de ambiente, ou\n"
               "                      senha_arquivo = CAMINHO  num arquivo que só o dono pode ler\n"
               "                      tls = exigir        recusa o servidor que não oferece TLS\n"
               "                      tls_ca = CAMINHO    exige TLS e verifica o certificado do\n"
               "                                          servidor (e o nome em host) com essa CA\n"
               "                    O TLS é usado sempre que o servidor o oferece.\n"
               "                    A senha nunca vai na linha de comando nem no arquivo de postos.\n"
               "  --de AAAA-MM-DD   primeiro dia do período\n"
               "  --ate AAAA-MM-DD  último dia do período\n"
               "  --mes-anterior    o mês do calendário anterior ao de hoje\n"
               "  --bico N          só o bico N (sem a opção: todos os bicos)\n"
               "  --paralelo N      postos analisados ao mesmo tempo, de 1 a %1 (padrão %2)\n"
               "  --limite S        segundos que cada posto pode levar (padrão %3); o posto que\n"
               "                    passar disso é interrompido e marcado em resumo.csv\n"
               "  --saida PASTA     pasta dos arquivos gerados (criada se não existir)\n"
               "  --pasta-do-periodo  os arquivos vão para uma pasta dentro de PASTA com o nome\n"
               "                    do período analisado: AAAA-MM para um mês inteiro (com\n"
               "                    --mes-anterior, o mês anterior, não o da execução), senão\n"
               "                    AAAA-MM-DD_a_AAAA-MM-DD\n"
               "  --help            mostra este texto\n"
               "  --version         mostra a versão do programa\n"
               "\n"
               "Código de saída: 0 todos os postos analisados e nenhum abastecimento perdido;\n"
               "1 todos analisados e algum abastecimento perdido; 2 algum posto falhou ou a\n"
               "linha de comando ou o arquivo de postos não pôde ser usado, ou a execução foi\n"
               "interrompida (Ctrl+C): o que terminou fica, e resumo.csv marca o resto.\n")
        .arg(kMaxParallel)
        .arg(kDefaultParallel)
        .arg(kDefaultStationSeconds);
}
