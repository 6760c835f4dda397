/*
 * Copies payroll rows from one recordset to another inside a single transaction, parsing their
 * text amounts on the way. Amounts travel as whole ten-thousandths in a qint64, so the value
 * written as text never passes through floating point. The loop filters on ideDmDev, takes the
 * period and the individual's code out of that same text, and adds one row for each source row
 * kept. The count returned stands only if the commit was reached.
 */
#include "RecuperacaoFolha.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/text/Text.h"

namespace ferramentas {

namespace {

// The number a text begins with, in ten-thousandths: blanks, a sign, digits, a point and
// its digits (past the fourth decimal dropped).
qint64 NumeroInicial4(const QString& texto) {
    // For "-12.34567" inteiro is 12 and fracao grows 3000, 3400, 3450, 3456; peso is then 0, so
    // the 7 adds nothing and the result is -123456. A text with no leading number gives 0.
    qsizetype i = 0;
    while (i < texto.size() && texto[i] == u' ')
        ++i;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+'))
        negativo = texto[i++] == u'-';
    qint64 inteiro = 0;
    while (i < texto.size() && texto[i].isDigit() && inteiro < 100000000000000LL)
        inteiro = inteiro * 10 + texto[i++].digitValue();
    qint64 fracao = 0;
    if (i < texto.size() && texto[i] == u'.') {
        ++i;
        qint64 peso = 1000;
        while (i < texto.size() && texto[i].isDigit()) {
            fracao += texto[i++].digitValue() * peso;
            peso /= 10;
        }
    }
    const qint64 v = inteiro * 10000 + fracao;
    return negativo ? -v : v;
}

} // namespace

qint64 ValorVirgula(const QString& texto) {
    const QString t = text::trimRight(texto);
    const qsizetype virgula = t.indexOf(QLatin1Char(','));
    if (virgula < 0)
        return NumeroInicial4(t);
    // For "12,5" the decimals become "50", d is 50, and 120000 + 50 * 100 gives 125000, that is
    // 12.5.
    QString decimais = t.mid(virgula + 1);
    decimais.remove(QLatin1Char(','));
    if (decimais.size() == 1)
        decimais += QLatin1Char('0');
    qint64 d = 0;
    for (qsizetype i = 0; i < decimais.size() && decimais[i].isDigit() && d < 1000000000000LL; ++i)
        d = d * 10 + decimais[i].digitValue();
    return NumeroInicial4(t.left(virgula)) + d * 100;
}

RecuperacaoFeita RecuperaFolha(db::Connection& c, const QString& raizInscricao) {
    RecuperacaoFeita feita;
    try {
        db::Transaction tx(c);
        db::Recordset origem(c);
        origem.open(QStringLiteral("Select * from RecuperaDados"));
        db::Recordset destino(c);
        // Serves only to add rows: nothing is read from it, and the rows written below carry
        // company 1 or 2, never -1.
        destino.open(QStringLiteral("Select * from dnvMovAcumuladoIndividual where CodigoEmpresa=-1"));
        const QString raiz = raizInscricao.trimmed();
        for (; !origem.eof(); origem.moveNext()) {
            const QString ide = origem.text(QStringLiteral("ideDmDev"));
            if (!ide.startsWith(QLatin1Char('S')))
                continue;
            const QString periodo = text::trimRight(ide).right(6);
            // Compared as text, which follows time order as long as the six characters are year
            // then month: "202211" is skipped, "202301" kept.
            if (periodo < QLatin1String("202212"))
                continue;
            const qsizetype ponto = ide.indexOf(QLatin1Char('.'));
            qint64 individual = 0;
            if (ponto >= 0) {
                // The code lies between the first two points: in "S.123.202212" they are at 1 and
                // 5, so three characters are taken. With no second point, -1 takes the rest; with
                // no point at all the code stays 0.
                const qsizetype segundo = ide.indexOf(QLatin1Char('.'), ponto + 1);
                individual = NumeroInicial4(ide.mid(ponto + 1, segundo < 0 ? -1 : segundo - ponto - 1)) / 10000;
            }
            const qint64 evento = NumeroInicial4(origem.text(QStringLiteral("codRubr"))) / 10000;
            const qint64 valor = ValorVirgula(origem.text(QStringLiteral("vrRubr")));
            const qint64 referencia = ValorVirgula(origem.text(QStringLiteral("qtdRubr")));
            // Without the isEmpty test, a blank root would match rows whose nrInsc is empty and
            // send them to company 2.
            const bool raizConfere =
                !raiz.isEmpty() && origem.text(QStringLiteral("nrInsc")) == raiz;
            destino.addNew();
            destino.setValue(QStringLiteral("CodigoEmpresa"), raizConfere ? 2 : 1);
            destino.setValue(QStringLiteral("CodigoIndividual"), individual);
            destino.setValue(QStringLiteral("Data_Base"), periodo);
            destino.setValue(QStringLiteral("CodigoEvento"), evento);
            destino.setValue(QStringLiteral("Referencia"), double(referencia) / 10000.0);
            // The sign is written apart because the whole part alone would lose it: -5000 gives
            // "-", 0 and "5000", so "-0.5000". The padding to four digits keeps 50 as "0.0050".
            destino.setValue(QStringLiteral("Valor"),
                             QStringLiteral("%1%2.%3")
                                 .arg(valor < 0 ? QStringLiteral("-") : QString())
                                 .arg(qAbs(valor) / 10000)
                                 .arg(qAbs(valor) % 10000, 4, 10, QLatin1Char('0')));
            destino.setValue(QStringLiteral("Alterado"), QStringLiteral("S"));
            destino.setValue(QStringLiteral("Fator"), QVariant());
            destino.setValue(QStringLiteral("ValorUnitario"), QVariant());
            destino.update();
            ++feita.gravados;
        }
        origem.close();
        destino.close();
        tx.commit();
    } catch (const db::DbError& e) {
        // By now tx and both recordsets are already destroyed, as they belong to the try block.
        // The count goes back to 0 because the rows added were not committed.
        feita.erro = e.description;
        feita.gravados = 0;
    }
    return feita;
}

} // namespace ferramentas
