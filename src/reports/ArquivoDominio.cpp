/*
 * Turns payroll movement rows held in memory into a fixed-width text file and reports the outcome
 * in a ResultadoArquivoFolha. GeraArquivoDominio writes the fifth layout itself: it finds the
 * lateness event of each employee, checks the references, then walks the rows employee by
 * employee, adding the day records that FaltasDSR extracted. GeraArquivoFolha serves the other
 * layouts and leaves the record to a hook. Both refuse an empty movement before opening anything,
 * and both end in Concluido, so a return before it leaves the file unfinished and the result with
 * ok false.
 */
#include "ArquivoDominio.h"
#include "core/Apontamento.h"
#include "core/EventosApontamento.h"
#include "core/Numeros.h"
#include "platform/text/Datas.h"
#include "platform/text/NumeroInicial.h"
#include "platform/text/RegistroFixo.h"
#include "platform/text/Text.h"
#include <QDir>
#include <algorithm>
#include <cmath>

namespace relatorios {

namespace {

using text::Alinhamento;
using text::CampoFixo;
using text::LayoutFixo;

// The reference's three hour digits and two minute digits: below 1000.
constexpr qint64 kLimiteReferencia = 100000;

// The event record, its process type as wide as typed.
LayoutFixo LayoutEvento(int larguraTipo) {
    // First column after the process type; the fields behind it move with its width. With a type
    // of 2 characters the quantity starts at column 25 and the company code fills 34 to 43; with
    // an empty type they start at 23 and 32.
    const int q = 23 + larguraTipo;
    return LayoutFixo({{QStringLiteral("Registro"), 1, 2},
                       {QStringLiteral("Empregado"), 3, 10, Alinhamento::Zeros},
                       {QStringLiteral("Competencia"), 13, 6},
                       {QStringLiteral("Evento"), 19, 4, Alinhamento::Zeros},
                       {QStringLiteral("TipoProcesso"), 23, larguraTipo},
                       {QStringLiteral("Quantidade"), q, 9, Alinhamento::Zeros},
                       {QStringLiteral("CodigoEmpresa"), q + 9, 10, Alinhamento::Zeros}});
}

// The lateness record, "12" and five digits of quantity. These five digits are the narrowest place
// a reference goes to, which is why kLimiteReferencia is 100000: 99999 (999.99) is the largest
// value that fits.
const LayoutFixo& LayoutAtraso() {
    static const LayoutFixo l({{QStringLiteral("Registro"), 1, 2},
                               {QStringLiteral("Quantidade"), 3, 5, Alinhamento::Zeros}});
    return l;
}

// One absence-day record. The occurrence column holds "1" for an absence and "2" for a lost paid
// rest, so a day with both takes two records.
const LayoutFixo& LayoutFaltaDSR() {
    static const LayoutFixo l({{QStringLiteral("Registro"), 1, 2},
                               {QStringLiteral("Data"), 3, 8},
                               {QStringLiteral("Ocorrencia"), 11, 1}});
    return l;
}

QString Referencia(qint64 centesimos) {
    return FormataNumeroCentavos(centesimos, QStringLiteral("##,###,##0.00")).trimmed();
}

QString ForaDoLimite(const MovimentoFolha& m) {
    return QStringLiteral("O empregado %1 tem no evento %2 a referência %3, que não cabe no "
                          "arquivo do Dominio (de 0,00 a 999,99). Nenhum arquivo foi gerado.")
        .arg(m.empregado)
        .arg(m.evento)
        .arg(Referencia(m.referencia));
}

// A result with ok and semMovimento both false and no records counted, which is how callers tell a
// failure from an empty run.
ResultadoArquivoFolha Falhou(const QString& caminho, const QString& mensagem) {
    ResultadoArquivoFolha r;
    r.caminho = caminho;
    r.mensagem = mensagem;
    return r;
}

// Nothing to write: no file, and the operator told so.
ResultadoArquivoFolha SemMovimento(const QString& caminho) {
    ResultadoArquivoFolha r = Falhou(caminho, kSemMovimentoFolha);
    // ok stays false here too, so a caller that must tell "nothing to write" from an error has to
    // look at this flag.
    r.semMovimento = true;
    return r;
}

// Closes a file whose records were all accepted. The success fields are filled only after
// conclui() returns true, because writing the records without error does not yet mean that the
// file was completed.
ResultadoArquivoFolha Concluido(text::ArquivoRegistros& arq) {
    if (!arq.conclui()) return Falhou(arq.caminho(), arq.erro());
    ResultadoArquivoFolha r;
    r.ok = true;
    r.caminho = arq.caminho();
    r.registros = arq.registros();
    r.mensagem = MensagemArquivoGerado(arq.caminho());
    return r;
}

} // namespace

QString MensagemArquivoGerado(const QString& caminho) {
    return QStringLiteral("Arquivo: ") + QDir::toNativeSeparators(caminho) + QStringLiteral(" gerado com sucesso !");
}

// The text must match to the last character: "5) Dominio" followed by a blank, or an empty text,
// gives Nenhum.
LayoutFolha LayoutDoTexto(const QString& t) {
    if (t == QLatin1String("1) SoftBras")) return LayoutFolha::SoftBras;
    if (t == QLatin1String("2) Contimatic")) return LayoutFolha::Contimatic;
    if (t == QLatin1String("3) Cuca Fresca")) return LayoutFolha::CucaFresca;
    if (t == QLatin1String("4) Contimatic 2")) return LayoutFolha::Contimatic2;
    if (t == QLatin1String("5) Dominio")) return LayoutFolha::Dominio;
    return LayoutFolha::Nenhum;
}

// For company 7 and a final date of 31 March 2024, Cuca Fresca gives "00070324.pnt" and the other
// layouts give "ArqFolha07.txt". The second form has no date in it, so another period of the same
// company gets the same path.
QString NomeArquivoFolha(LayoutFolha layout, const QString& pasta, int empresa,
                         const QDate& dataFinal) {
    const QString nome =
        layout == LayoutFolha::CucaFresca
            ? text::padKeep(QString::number(empresa), 4, text::Align::Right, QLatin1Char('0')) +
                  dataFinal.toString(QStringLiteral("MMyy")) + QStringLiteral(".pnt")
            : QStringLiteral("ArqFolha") +
                  text::padKeep(QString::number(empresa), 2, text::Align::Right, QLatin1Char('0')) +
                  QStringLiteral(".txt");
    return QDir(pasta).filePath(nome);
}

// A day with both conditions stays one entry with both flags set. The input order is kept, and
// GeraArquivoDominio's binary search depends on it being by employee.
std::vector<FaltaDSRDia> FaltasDSR(const std::vector<Apontamento>& dias) {
    std::vector<FaltaDSRDia> f;
    for (const Apontamento& d : dias)
        if (d.atual.Faltas > 0 || d.atual.DSR > 0)
            f.push_back({d.CodigoEmpregado, d.DataApontamento, d.atual.Faltas > 0,
                         d.atual.DSR > 0});
    return f;
}

EventoAtrasos EventoAtrasosDasTabelas(const TabelasEventos& tabelas,
                                      std::function<int(int empregado)> tabelaDoEmpregado) {
    // The returned function keeps a reference to the tables, not a copy, so `tabelas` must outlive
    // it; the employee lookup is moved in and owned by it.
    return [&tabelas, tabelaDoEmpregado = std::move(tabelaDoEmpregado)](int empregado) {
        const TabelaEventosApontamento* t =
            tabelaDoEmpregado ? tabelas.tabela(tabelaDoEmpregado(empregado)) : nullptr;
        // Reached when the employee's code has no table or when no lookup function was given.
        if (!t && !tabelas.tabelas().empty()) t = &tabelas.tabelas().front();
        return t ? t->evAtrasosDesc : 0;
    };
}

ResultadoArquivoFolha GeraArquivoDominio(const QString& caminho, const ParametrosDominio& p,
                                         const std::vector<MovimentoFolha>& movimentos,
                                         const std::vector<FaltaDSRDia>& faltas,
                                         const EventoAtrasos& eventoAtrasos) {
    if (movimentos.empty()) return SemMovimento(caminho);
    // Each employee's lateness event, from the table in force for that employee.
    std::vector<int> atraso(movimentos.size());
    // The lookup runs once per group of consecutive rows of an employee, and the answer is carried
    // to the following rows. An empty function gives 0, which the tests below read as "no lateness
    // event".
    for (size_t i = 0; i < movimentos.size(); ++i)
        atraso[i] = i > 0 && movimentos[i].empregado == movimentos[i - 1].empregado
                        ? atraso[i - 1]
                        : (eventoAtrasos ? eventoAtrasos(movimentos[i].empregado) : 0);
    // Every reference that would be written must fit before the file is begun.
    for (size_t i = 0; i < movimentos.size(); ++i) {
        const MovimentoFolha& m = movimentos[i];
        const bool ehAtraso = atraso[i] != 0 && m.evento == atraso[i];
        // The condition mirrors what the writing loop does. A lateness row is written whatever its
        // value, so a negative one is refused; an ordinary row of 0 or less is skipped later, so
        // it passes here. A reference of 99999 is accepted and 100000 stops the run.
        if ((ehAtraso || m.referencia > 0) &&
            (m.referencia >= kLimiteReferencia || m.referencia < 0))
            return Falhou(caminho, ForaDoLimite(m));
    }

    const LayoutFixo evento = LayoutEvento(static_cast<int>(text::length(p.tipoProcesso)));
    const QString competencia = p.dataFinal.toString(QStringLiteral("yyyyMM"));
    // The fraction is dropped and a negative number becomes 0: "12.7" would give 12. The
    // conversion to qint64 below matters, since QString::number on a double turns to exponent
    // notation from 1000000 on.
    const double numeroEmpresa = std::trunc(NumeroInicial(p.codigoEmpresa, Brancos::Iniciais));
    const QString empresa = QString::number(static_cast<qint64>(std::max(0.0, numeroEmpresa)));

    text::ArquivoRegistros arq(caminho);
    if (!arq.abre()) return Falhou(caminho, arq.erro());
    // One record is reused for all event lines. The constant fields are set here once; gravaEvento
    // replaces positions 1, 3 and 5 (employee, event, quantity), so a change in LayoutEvento's
    // field order must be followed in both places.
    text::RegistroFixo reg(evento, {QStringLiteral("10"), QString(), competencia, QString(),
                                    p.tipoProcesso, QString(), empresa});
    auto gravaEvento = [&](int empregado, int codigo, qint64 referencia) {
        reg.define(1, QString::number(empregado));
        reg.define(3, QString::number(codigo));
        reg.define(5, QString::number(referencia));
        return arq.grava(reg);
    };

    size_t i = 0;
    // Both loops share `i`: the inner one consumes all rows of an employee and the outer one
    // resumes at the next. An employee whose rows were not adjacent would be treated as two
    // groups, with the absence records written twice.
    while (i < movimentos.size()) {
        const int empregado = movimentos[i].empregado;
        bool temEvento = false;
        const MovimentoFolha* atrasoPendente = nullptr;
        for (; i < movimentos.size() && movimentos[i].empregado == empregado; ++i) {
            const MovimentoFolha& m = movimentos[i];
            if (atraso[i] != 0 && m.evento == atraso[i]) {
                // The row is held back because its record follows the event records. It does not
                // set temEvento, so an employee with nothing but lateness still gets the zero
                // event record first: a sole lateness row of 130 gives a "10" record with event 0
                // and quantity 0, then a "12" record with 130.
                atrasoPendente = &m;
            } else if (m.referencia > 0) {
                if (!gravaEvento(empregado, m.evento, m.referencia))
                    return Falhou(caminho, arq.erro());
                temEvento = true;
            }
        }
        if (!temEvento && !gravaEvento(empregado, 0, 0)) return Falhou(caminho, arq.erro());
        if (atrasoPendente &&
            !arq.grava(LayoutAtraso(),
                       {QStringLiteral("12"), QString::number(atrasoPendente->referencia)}))
            return Falhou(caminho, arq.erro());
        // Finds the employee's first day row by binary search, valid only while `faltas` is sorted
        // by employee. Day rows of an employee without movement rows are never reached and write
        // nothing.
        auto dia = std::lower_bound(faltas.begin(), faltas.end(), empregado,
                                    [](const FaltaDSRDia& f, int e) { return f.empregado < e; });
        for (; dia != faltas.end() && dia->empregado == empregado; ++dia) {
            const QString data = text::ymd(dia->data);
            if ((dia->falta && !arq.grava(LayoutFaltaDSR(), {QStringLiteral("11"), data,
                                                             QStringLiteral("1")})) ||
                (dia->dsr &&
                 !arq.grava(LayoutFaltaDSR(), {QStringLiteral("11"), data, QStringLiteral("2")})))
                return Falhou(caminho, arq.erro());
        }
    }
    return Concluido(arq);
}

ResultadoArquivoFolha GeraArquivoFolha(const QString& caminho,
                                       const std::vector<MovimentoFolha>& movimentos,
                                       const ExportaMovimento& exporta) {
    if (movimentos.empty()) return SemMovimento(caminho);
    text::ArquivoRegistros arq(caminho);
    if (!arq.abre()) return Falhou(caminho, arq.erro());
    // An empty hook fails at the first row. A hook may also return false without the file having
    // an error of its own; the general message then stands in, so the operator is never shown an
    // empty one.
    for (const MovimentoFolha& m : movimentos)
        if (!exporta || !exporta(arq, m))
            return Falhou(caminho, arq.erro().isEmpty()
                                       ? QStringLiteral("O arquivo \"%1\" não foi gerado.")
                                             .arg(QDir::toNativeSeparators(caminho))
                                       : arq.erro());
    return Concluido(arq);
}

} // namespace relatorios
