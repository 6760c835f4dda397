/*
 * Lays out a finished Contagem as fixed-width text in two sections: the structure nodes with their
 * total, and the excused quantities by justification. Each section gives the Paginador its page
 * head and closing, writes its lines one at a time, then a TOTAL block between rules. The line
 * builders share prefix widths with the typed column headings, so a change of width must be made
 * in both. A failed write ends the section with false.
 */
#include "ModeloAbsenteismo.h"
#include "core/Horas.h"
#include "core/Numeros.h"
#include "reports/Paginador.h"
#include "reports/SaidaRelatorio.h"
#include "platform/text/Text.h"

namespace absenteismo {

namespace {

const QString kHoras = QStringLiteral("###,###.##");
const QString kDias = QStringLiteral("##,###");

QString Minutos(std::int64_t minutos) { return FormataNumero(Horas::deMinutos(minutos), kHoras); }

// Hundredths of a minute as h.mm, the minutes rounded to hundredths of the number.
QString MinutosCentesimos(std::int64_t centesimos, const QString& mascara = kHoras) {
    // An hour is 6000 hundredths of a minute. For 51000 that is 8 hours with 3000 left, or 30
    // minutes, passed on as 830 and so 8.30; half a minute or more rounds up.
    const std::int64_t horas = centesimos / 6000;
    const std::int64_t resto = centesimos - horas * 6000;  // hundredths of a minute
    return FormataNumeroCentavos(horas * 100 + (resto + 50) / 100, mascara);
}

// Cuts as well as pads, so a long name cannot push the figures out of their columns.
QString Ajusta(const QString& t, int largura) { return t.left(largura).leftJustified(largura); }

} // namespace

QString LinhaTotal(const Quantidades& total) {
    // The word in columns 12-16 and the figures under the node lines' own columns.
    return QStringLiteral("           TOTAL").leftJustified(28) + ColunasModelo(total);
}

// The order of the figures must match the headings in CabecalhoPagina. The count in
// diasHoraExtraFerias is not printed.
QString ColunasModelo(const Quantidades& q) {
    QString l;
    l += QLatin1Char(' ') + FormataNumero(QVariant(qlonglong(q.empregados)), QStringLiteral("#,###"));
    for (std::int64_t d : {q.diasARealizar, q.diasPresenca, q.diasFerias, q.diasAfastamento, q.diasFaltas,
                           q.diasAbonados})
        l += QLatin1Char(' ') + FormataNumero(QVariant(qlonglong(d)), kDias);
    l += QLatin1Char(' ') + Minutos(q.minutosPresenca);
    l += QLatin1Char(' ') + Minutos(q.minutosFaltas);
    l += QLatin1Char(' ') + MinutosCentesimos(q.centesimosAbonados);
    l += QLatin1Char(' ') + Minutos(q.minutosAtrasos);
    l += QLatin1Char(' ') + Minutos(q.minutosAtrasosAbonados);
    return l;
}

QString LinhaModelo(const NoAbsenteismo& no) {
    return Ajusta(no.codigo, 10) + QLatin1Char(' ') + Ajusta(no.nome, 17) + ColunasModelo(no.q);
}

namespace {

QStringList TitulosPagina(const Contagem& c, const CabecalhoModelo& cab, int pagina) {
    const QString periodo = cab.dataInicial.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" A ") +
                            cab.dataFinal.toString(QStringLiteral("dd/MM/yyyy"));
    // The company name comes padded to 40, so with the 72 blanks the date starts at column 113; a
    // longer name moves it right.
    return {c.razaoSocial + QString(72, QLatin1Char(' ')) + cab.agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
            QStringLiteral("CNPJ/CEI: ") + c.numInscricao +
                QStringLiteral("     CONTROLE DE PRESENCAS / FALTAS / ATRASOS / ABONOS - PERIODO: ") + periodo +
                QStringLiteral("     FL.") + FormataNumero(QVariant(pagina), QStringLiteral("#,###"))};
}

// The 36 blanks cover what precedes the figures in a justification line: 4 for the code, a blank,
// 30 for the description and a blank.
const QString kColunasJustificativas1 = QString(36, QLatin1Char(' ')) + QStringLiteral("-------Faltas-------");
const QString kColunasJustificativas2 =
    QStringLiteral("Cod. Descricao                         Dias        Horas      Atrasos");

// The pages of both sections close alike: the rule, then the output's blank line.
void DefineFechamento(relatorios::Paginador& pag) {
    // The callback writes to the output itself, so it returns an empty list of lines.
    pag.defineFechamento([&pag](int) {
        pag.saida().linha(kRegraAbsenteismo);
        pag.saida().linhaEmBranco();
        return QStringList();
    });
}

// A block between the output's blank lines: the TOTAL blocks.
bool EntreBrancos(relatorios::Paginador& pag, const QStringList& linhas) {
    // Each step runs only if the one before it succeeded.
    return pag.linhaEmBranco() && pag.escreveSemTeste(linhas) && pag.linhaEmBranco();
}

const QString kHorasJustificativa = QStringLiteral("#,###,###.##");

QString FigurasJustificativa(const JustificativaAbsenteismo& j) {
    return FormataNumero(QVariant(qlonglong(j.diasAbonados)), QStringLiteral("###,###")) + QLatin1Char(' ') +
           MinutosCentesimos(j.centesimosAbonados, kHorasJustificativa) + QLatin1Char(' ') +
           FormataNumero(Horas::deMinutos(j.minutosAtrasos), kHorasJustificativa);
}

} // namespace

QStringList CabecalhoPagina(const Contagem& c, const CabecalhoModelo& cab, int pagina) {
    return TitulosPagina(c, cab, pagina) +
           QStringList{kRegraAbsenteismo,
                       QStringLiteral("                             Quant -------------Quant. Em DIAS-------------- "
                                      "---------Quant. Em HORAS-------- -------Atrasos-------"),
                       QStringLiteral("Estrutura  Descricao         Empr.   Real  Pres. Ferias Afast. Faltas Abonos  "
                                      "Presencas     Faltas     Abonos      Desc.     Abonos"),
                       kRegraAbsenteismo};
}

QString LinhaJustificativa(const JustificativaAbsenteismo& j) {
    return FormataNumero(QVariant(j.codigo), QStringLiteral("####")) + QLatin1Char(' ') + Ajusta(j.descricao, 30) +
           QLatin1Char(' ') + FigurasJustificativa(j);
}

QString LinhaTotalJustificativas(const JustificativaAbsenteismo& total) {
    return QStringLiteral("     TOTAL").leftJustified(36) + FigurasJustificativa(total);
}

bool ImprimeModeloRelatorio(relatorios::Paginador& pag, const Contagem& c, const CabecalhoModelo& cab) {
    // The callback keeps c and cab by reference, so both must outlive any page head that pag may
    // still ask for.
    pag.defineCabecalho([&](int p) { return CabecalhoPagina(c, cab, p); });
    DefineFechamento(pag);
    // A page holds lines while the counter has not passed its length (the head's 6 and 55
    // lines on 60).
    pag.defineReserva(-1);
    // Nodes with nothing counted are skipped. A node with employees but no other quantity still
    // prints, since the employee count alone makes it non-empty.
    for (const NoAbsenteismo& no : c.nos)
        if (!no.q.vazia() && !pag.escreve({LinhaModelo(no)}))
            return false;
    pag.defineReserva(0);
    // Uses the separately kept total: adding up the printed nodes would count a day once for each
    // nested node it feeds.
    return EntreBrancos(pag, {kRegraAbsenteismo, LinhaTotal(c.total), kRegraAbsenteismo});
}

bool ImprimeAbonosJustificativa(relatorios::Paginador& pag, const Contagem& c, const CabecalhoModelo& cab) {
    pag.defineCabecalho([&](int p) {
        return TitulosPagina(c, cab, p) +
               QStringList{kRegraAbsenteismo, kColunasJustificativas1, kColunasJustificativas2, kRegraAbsenteismo};
    });
    DefineFechamento(pag);
    // The section title is written once, here; the page head defined above repeats the column
    // headings without it.
    if (!pag.escreveSemTeste({QStringLiteral("Abonos por Justificativa"), kRegraJustificativas,
                              kColunasJustificativas1, kColunasJustificativas2, kRegraJustificativas}))
        return false;
    // Summing the lines is right here, unlike for the nodes, because a day goes to a single
    // justification.
    JustificativaAbsenteismo total;
    pag.defineReserva(-1);
    for (const JustificativaAbsenteismo& j : c.justificativas) {
        // The last entry, with code 0, is treated like the others and prints only when something
        // fell to it.
        if (j.diasAbonados + j.centesimosAbonados + j.minutosAtrasos <= 0)
            continue;
        if (!pag.escreve({LinhaJustificativa(j)}))
            return false;
        total.diasAbonados += j.diasAbonados;
        total.centesimosAbonados += j.centesimosAbonados;
        total.minutosAtrasos += j.minutosAtrasos;
    }
    pag.defineReserva(0);
    return EntreBrancos(pag, {kRegraJustificativas, LinhaTotalJustificativas(total), kRegraJustificativas});
}

} // namespace absenteismo
