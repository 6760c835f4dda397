/*
 * Runs the PDF tools as child processes and turns their output into lines fit for comparison.
 * LinhasDasFolhas asks Folhas for the count and calls Linhas for each sheet, which normalises the
 * text through Comparaveis; expected text put through the same function can be compared with it
 * directly.
 */
#include "support/LeituraPdf.h"
#include <QProcess>
#include <QRegularExpression>

namespace testpdf {

namespace {

QString Saida(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    // A program that cannot start, runs past 60 seconds, crashes or exits with an error gives an
    // empty text, which Folhas turns into -1.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

int Folhas(const QString& arquivo) {
    // The multiline option lets ^ and $ match at each line of the output, so "Pages:   12" is
    // found among the others and gives 12.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                                         QRegularExpression::MultilineOption)
                                          .match(Saida(QStringLiteral("pdfinfo"), {arquivo}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QStringList Linhas(const QString& arquivo, int folha) {
    const QString n = QString::number(folha);
    const QString texto = Saida(QStringLiteral("pdftotext"),
                                {QStringLiteral("-layout"), QStringLiteral("-f"), n,
                                 QStringLiteral("-l"), n, arquivo, QStringLiteral("-")});
    return Comparaveis(texto.split(QLatin1Char('\n')));
}

QList<QStringList> LinhasDasFolhas(const QStringList& arquivos) {
    QList<QStringList> folhas;
    // A count of -1 ends the loop at once, so an unreadable file adds no sheets.
    for (const QString& a : arquivos)
        for (int f = 1, n = Folhas(a); f <= n; ++f)
            folhas << Linhas(a, f);
    return folhas;
}

std::string Texto(const QList<QStringList>& folhas) {
    QString t;
    for (qsizetype f = 0; f < folhas.size(); ++f)
        t += QStringLiteral("--- %1\n").arg(f + 1) + folhas[f].join(QLatin1Char('\n')) + QLatin1Char('\n');
    return t.toStdString();
}

QString Comparavel(const QString& linha) {
    static const QRegularExpression brancos(QStringLiteral("[\\s\\f]+"));
    return QString(linha).replace(brancos, QStringLiteral(" ")).trimmed();
}

QStringList Comparaveis(const QStringList& linhas) {
    QStringList c;
    for (const QString& l : linhas) {
        const QString s = Comparavel(l);
        if (!s.isEmpty())
            c << s;
    }
    return c;
}

} // namespace testpdf
