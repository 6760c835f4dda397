/*
 * Loads the employees and leaves of a period, builds and reads back the list texts, and moves a
 * day's times between the stored record and an editable line. LinhaDoDia makes the line and
 * AplicaLinha checks it and puts it back, with VerHHora judging each time. GravaHorarios runs
 * AplicaLinha over a copy of the days and hands them to CopiaTrabalho only when no line is
 * refused. A last group of functions picks, by variant, company and clock type, which column
 * stands in for a requested one.
 */
#include "RegrasHorariosTrabalhados.h"
#include "CopiaTrabalho.h"
#include "core/EmpregadosPeriodo.h"
#include "core/Numeros.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "platform/text/Datas.h"
#include "platform/text/NumeroInicial.h"
#include "platform/text/Text.h"
#include <algorithm>

namespace manutencao {
namespace {

QString Texto(const db::Recordset& rs, const char* campo) {
    return text::trimRight(rs.text(QString::fromLatin1(campo)));
}

// An empty time is held as five blanks, the width of "08.30".
const QString kCincoBrancos = QStringLiteral("     ");

} // namespace

QVector<EmpregadoManutencao> CarregaEmpregadosPeriodo(db::Connection& c, int empresa, const QDate& de,
                                                      const QDate& ate, const FiltroEmpregados& f) {
    const db::DialectWords w = db::dialectWords(c.engine(), f.bancoDados);
    // The same months as the import's and the calculation's selection: whoever they
    // process can be corrected here.
    QVariantList v{empresa};
    QString sql = QStringLiteral(
                      "Select CodigoEmpregado, DataAdmissao, Nome, Funcao, EstruturaOrganizacional "
                      "from dnvEmpregados Where CodigoEmpresa = ? And ") +
                  CondicaoNaoDispensado() + CondicaoMesesPeriodo(w, de, ate, v) + f.estruturas +
                  (f.porNome ? QStringLiteral(" Order by Nome") : QStringLiteral(" Order by CodigoEmpregado"));
    // Added only now because CondicaoMesesPeriodo received `v` while the text was being built, and
    // the placeholders of f.estruturas come after its own.
    v << f.valores;
    db::Recordset rs(c);
    rs.open(sql, v);
    QVector<EmpregadoManutencao> r;
    r.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext()) {
        EmpregadoManutencao e;
        e.CodigoEmpregado = rs.integer(QStringLiteral("CodigoEmpregado"));
        e.DataAdmissao = rs.text(QStringLiteral("DataAdmissao")).trimmed();
        e.Nome = Texto(rs, "Nome");
        e.Funcao = Texto(rs, "Funcao");
        e.EstruturaOrganizacional = Texto(rs, "EstruturaOrganizacional");
        r << e;
    }
    return r;
}

QVector<AfastamentoPeriodo> CarregaAfastamentosPeriodo(db::Connection& c, int empresa, const QDate& de,
                                                       const QDate& ate) {
    db::Recordset rs(c);
    // Picks leaves that overlap the period: begun by its last day and either without a return date
    // or returning on its first day or later. For 01/03 to 31/03, a leave from 20/02 to 05/03 is
    // included. The order by employee and start decides which one Situacao shows.
    rs.open(QStringLiteral("Select CodigoEmpregado, DataSaida, DataRetorno, MotivoAfastamento from "
                           "dnvAfastamentos Where CodigoEmpresa = ? And DataSaida <= ? And (") +
                db::blankTest(c.engine(), false, QStringLiteral("DataRetorno")) +
                QStringLiteral(" or DataRetorno >= ?) Order by CodigoEmpregado, DataSaida"),
            {empresa, text::ymd(ate), text::ymd(de)});
    QVector<AfastamentoPeriodo> r;
    for (; !rs.eof(); rs.moveNext())
        r.push_back({rs.integer(QStringLiteral("CodigoEmpregado")), rs.text(QStringLiteral("DataSaida")),
                     rs.text(QStringLiteral("DataRetorno")), Texto(rs, "MotivoAfastamento")});
    return r;
}

// Works on characters, not on a date, so a blank return date gives slashes with nothing between
// them but blanks, and no error.
QString DataDosCaracteres(const QString& ymd) {
    return ymd.mid(6, 2) + QLatin1Char('/') + ymd.mid(4, 2) + QLatin1Char('/') + ymd.left(4);
}

// The first leave of the employee in the list wins, the earliest when the list comes from
// CarregaAfastamentosPeriodo. No date is compared here: being in the list is what counts as away.
QString Situacao(int empregado, const QVector<AfastamentoPeriodo>& afastamentos) {
    for (const auto& a : afastamentos)
        if (a.CodigoEmpregado == empregado)
            return QStringLiteral("Afastado: ") + a.MotivoAfastamento + QStringLiteral(" - ") +
                   DataDosCaracteres(a.DataSaida) + QStringLiteral(" A ") + DataDosCaracteres(a.DataRetorno);
    return QStringLiteral("Ativo");
}

QHash<QString, QString> CarregaEstruturas(db::Connection& c, int empresa) {
    db::Recordset rs(c);
    rs.open(QStringLiteral("Select CodigoEstrutura, Nome from dnvEstruturaOrganizacional Where CodigoEmpresa = ? "
                           "Order by CodigoEstrutura"),
            {empresa});
    QHash<QString, QString> r;
    for (; !rs.eof(); rs.moveNext()) {
        const QString codigo = rs.text(QStringLiteral("CodigoEstrutura")).trimmed();
        // Codes are trimmed before they become keys, so two rows may meet on one key; the first
        // one read keeps its name.
        if (!r.contains(codigo)) r.insert(codigo, rs.text(QStringLiteral("Nome")));
    }
    return r;
}

QString EstruturaComNome(const QString& codigo, const QHash<QString, QString>& nomes) {
    const QString c = codigo.trimmed();
    // A code without an entry in `nomes` is shown alone, so an unknown structure stays visible.
    return !c.isEmpty() && nomes.contains(c) ? c + QLatin1Char('-') + nomes.value(c).trimmed() : c;
}

QString ItemEmpregado(int codigo, const QString& nome) {
    return FormataNumero(codigo, QStringLiteral("######")) + QLatin1Char('-') + nome;
}

QString ItemJustificativa(int codigo, const QString& descricao) {
    return FormataNumero(codigo, QStringLiteral("####")) + QLatin1Char('-') + descricao;
}

// Reads back the number that ItemEmpregado or ItemJustificativa put first. `largura` has to fit
// the mask used there, 6 or 4: with 6, "    12-ANA" is cut to "    12" and gives 12.
int CodigoInicial(const QString& texto, int largura) {
    return InteiroInicial(texto.left(largura), Brancos::Iniciais);
}

// Returns the index of the first match in the list's order, or -1. The closing "%" lets the name
// go on after the pattern, so "ANA" finds "ANA MARIA" and "%SILVA" finds SILVA anywhere. A blank
// text becomes "%" alone and matches the first employee.
int ProcuraNome(const QVector<EmpregadoManutencao>& lista, const QString& texto) {
    QString padrao = texto.trimmed();
    if (!padrao.endsWith(QLatin1Char('%'))) padrao += QLatin1Char('%');
    // Each "%" any run of characters; the rest stands for itself, from the name's start.
    const QStringList partes = padrao.split(QLatin1Char('%'));
    for (int i = 0; i < lista.size(); ++i) {
        const QString& nome = lista[i].Nome;
        qsizetype pos = 0;
        bool casa = true;
        for (int k = 0; k < partes.size() && casa; ++k) {
            const QString& p = partes[k];
            // Empty parts come from a "%" at either end or from two in a row, and ask nothing of
            // the name.
            if (p.isEmpty()) continue;
            if (k == 0) {
                casa = nome.startsWith(p, Qt::CaseInsensitive);
                pos = p.size();
            } else {
                // Searching from `pos` keeps the parts in order and apart: "AN%AN" does not match
                // "ANA", as only "A" is left after the first part. Taking the leftmost hit is
                // enough, because nothing has to end at the name's end.
                const qsizetype achou = nome.indexOf(p, pos, Qt::CaseInsensitive);
                casa = achou >= 0;
                pos = achou + p.size();
            }
        }
        if (casa) return i;
    }
    return -1;
}

LinhaTrabalho LinhaDoDia(const Apontamento& dia) {
    // Only an exact "S" shows as "X"; AplicaLinha turns the "X" into "S" again.
    const auto marca = [](const QString& s) { return s == u"S" ? QStringLiteral("X") : QStringLiteral(" "); };
    const auto horario = [](QStringView s) { return text::isBlank(s) ? kCincoBrancos : s.toString(); };
    LinhaTrabalho l;
    l.data = dia.DataApontamento;
    l.DiaSemana = dia.DiaSemana;
    l.Feriado = marca(dia.Feriado);
    l.Folga = marca(dia.Folga);
    l.Ferias = marca(dia.Ferias);
    for (size_t k = 0; k < 4; ++k) l.Horario[k] = horario(dia.Horario[k]);
    for (size_t k = 0; k < 24; ++k) {
        l.Apont[k] = horario(dia.Apont[k]);
        l.ApontOrig[k] = horario(dia.ApontOrig[k]);
    }
    l.ApontJus = dia.ApontJus;
    l.FuncaoRelogio = dia.FuncaoRelogio;
    return l;
}

// Gives the time in five characters with its separator as typed, five blanks for an empty time, or
// nullopt for a refused one. Callers must keep the last two apart: blanks clear a slot, nullopt
// stops the save.
std::optional<QString> VerHHora(const QString& texto) {
    QString t = texto.trimmed();
    // Blanks and separators alone are an empty time, as the panel's empty box "  :  ".
    if (std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c == u'.' || c == u':' || c.isSpace(); }))
        return kCincoBrancos;
    // One character is supplied at most: "8.30" gains a leading zero and "08.3" a closing one,
    // both giving "08.30". "8.3" becomes "08.3", still too short, and is refused below.
    if (t.size() < 5)
        t = t.size() > 1 && t[1] == QLatin1Char('.') ? QLatin1Char('0') + t : t + QLatin1Char('0');
    // What the calculation reads as a time of day: two digits, the separator, two digits.
    if (t.size() != 5 || (t[2] != QLatin1Char('.') && t[2] != QLatin1Char(':'))) return std::nullopt;
    // Checked digit by digit because toInt would also take a sign, as in "+8".
    for (int k : {0, 1, 3, 4})
        if (t[k] < u'0' || t[k] > u'9') return std::nullopt;
    // The range is 00 to 23 and 00 to 59, so "24.00" is refused.
    if (t.left(2).toInt() > 23 || t.mid(3, 2).toInt() > 59) return std::nullopt;
    return t;
}

QString HorarioRecusado::mensagem() const {
    // The three values go in with one call to arg, so a "%1" inside the typed text is not replaced
    // in turn. "Nada foi gravado" holds because GravaHorarios returns before it changes the
    // working copy.
    return QStringLiteral("Horário inválido no dia %1, coluna %2: \"%3\". Nada foi gravado.")
        .arg(text::dmy(dia), coluna, texto);
}

std::optional<HorarioRecusado> AplicaLinha(const LinhaTrabalho& linha, Apontamento& dia) {
    // Changes go to a copy that replaces `dia` only at the end, so a refused line leaves the day
    // as it was.
    Apontamento novo = dia;
    // Only "S", "X" or "*" mark the day; a blank, "N" or anything else clears it.
    const auto marca = [](const QString& s) {
        const QString t = s.trimmed().toUpper();
        return t == u"S" || t == u"X" || t == u"*" ? QStringLiteral("S") : QStringLiteral("N");
    };
    novo.Feriado = marca(linha.Feriado);
    novo.Folga = marca(linha.Folga);
    novo.Ferias = marca(linha.Ferias);
    std::optional<HorarioRecusado> recusa;
    const auto horario = [&](const QString& trabalho, auto& destino, const QString& coluna) {
        // Only the first refusal is kept, in the order Horario1 to Horario4, then Apont01 to
        // Apont24; later slots are passed over.
        if (recusa) return;
        const std::optional<QString> v = VerHHora(trabalho);
        if (!v) {
            recusa = HorarioRecusado{dia.DataApontamento, coluna, trabalho};
            return;
        }
        // A blank stays as the day holds it, so that an untouched slot is not written.
        if (!(text::isBlank(*v) && text::isBlank(destino))) destino = *v;
    };
    for (size_t k = 0; k < 4; ++k)
        horario(linha.Horario[k], novo.Horario[k], QStringLiteral("Horario%1").arg(k + 1));
    for (size_t k = 0; k < 24; ++k)
        horario(linha.Apont[k], novo.Apont[k], QStringLiteral("Apont%1").arg(k + 1, 2, 10, QLatin1Char('0')));
    if (recusa) return recusa;
    // ApontOrig is not copied back: the line carries the original punches, but edits to them never
    // reach the day.
    novo.ApontJus = linha.ApontJus;
    novo.FuncaoRelogio = linha.FuncaoRelogio;
    dia = novo;
    return std::nullopt;
}

// The third character is replaced whatever it is: "08.30" becomes "08:30", and a blank punch the
// empty box "  :  ".
QString CaixaDoPunch(const QString& punch) {
    const QString p = text::padCut(punch, 5);
    return p.left(2) + QLatin1Char(':') + p.mid(3, 2);
}

QString PunchDaCaixa(const QString& caixa) {
    const QString c = text::padCut(caixa, 5);
    // Blank hours make the whole punch blank, even when minutes were typed.
    if (c.left(2) == u"  ") return kCincoBrancos;
    return c.left(2) + QLatin1Char('.') + c.mid(3, 2);
}

CasoGuarda CasoDaGuarda(const Variante& variante, int empresa, const QString& tipoRelogio) {
    static const int kEmpresas[] = {45, 52, 70, 71, 81};
    const bool empresaMaveto = std::find(std::begin(kEmpresas), std::end(kEmpresas), empresa) != std::end(kEmpresas);
    // Tested before the clock type, so a variant that falls under case A stays there even with
    // type "M".
    if ((variante.maveto && empresaMaveto) || variante.qz) return CasoGuarda::A;
    return tipoRelogio == u"M" ? CasoGuarda::B : CasoGuarda::C;
}

// Maps a requested column to the one to use in its place; an open column maps to itself.
int ColunaGuardada(CasoGuarda caso, int coluna) {
    if (coluna == 2 || coluna == 3) return kColunaFeriado;  // "Data", "Dia"
    switch (caso) {
    case CasoGuarda::A:
        // The Horario columns are closed here and lead to the first punch. The range test relies
        // on them standing before kColunaApont01.
        return coluna >= kColunaHorario1 && coluna < kColunaApont01 ? kColunaApont01 : coluna;
    case CasoGuarda::B: return coluna;
    // The punch columns are closed here and lead back to kColunaFeriado.
    case CasoGuarda::C: return coluna >= kColunaApont01 ? kColunaFeriado : coluna;
    }
    return coluna;
}

bool LayoutAlto(const Variante& variante, int empresa, const QString& tipoRelogio) {
    // Case A is decided without the clock type, so the type is left out of the call and tested
    // apart.
    return CasoDaGuarda(variante, empresa, QString()) == CasoGuarda::A || tipoRelogio == u"M";
}

ResultadoGravacaoHorarios GravaHorarios(db::Connection& c, CopiaTrabalho& copia,
                                        const QVector<LinhaTrabalho>& linhas) {
    ResultadoGravacaoHorarios r;
    // A copy of the days takes the edits, so a refusal on a late day also discards those already
    // applied to earlier ones.
    QVector<Apontamento> dias = copia.dias();
    for (Apontamento& dia : dias) {
        for (const LinhaTrabalho& l : linhas) {
            // Lines are paired with days by date, not by position. Only the first line of a date
            // is used, a day without a line stays unchanged, and a line without a day is ignored.
            if (l.data != dia.DataApontamento) continue;
            r.recusado = AplicaLinha(l, dia);
            if (r.recusado) return r;
            break;
        }
    }
    // Reached only when every line applied was accepted; grava then writes from the replaced days,
    // and its count of days is passed on.
    copia.dias() = dias;
    r.dias = copia.grava(c).dias;
    return r;
}

} // namespace manutencao
