/*
 * Builds the fixed-width rows of a time sheet that sets a day's recorded punches beside the
 * treated ones and lists the differences. For one employee it works out the contract schedules
 * once, gives the paginator a header that prints them, then turns each printable day into rows in
 * the run's shared line buffer. Within a day, each side is dated and cut into lines, the
 * treatments are found by matching the two sides, and the three lists are merged row by row.
 * Schedule codes are places in the contract list, so header and days must use the same array.
 */
#include "EspelhoPonto.h"
#include "core/Apontamento.h"
#include "core/EmpregadosPeriodo.h"
#include "core/MarcacoesIncluidas.h"
#include "core/Numeros.h"
#include "platform/text/Text.h"
#include "reports/ContextoConsole.h"
#include "reports/Paginador.h"
#include "reports/SaidaRelatorio.h"
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace legais {

namespace {

QString B(int n) { return QString(n, QLatin1Char(' ')); }
QString Larg(QStringView s, int n) { return s.left(n).toString().leftJustified(n, QLatin1Char(' ')); }

using marcacoes::Preenchida;

QString Codigo4(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

// Each time takes exactly five characters, so the result has 20 and can be cut again at 0, 5, 10
// and 15, as the header and CodigoHorarioDia do.
QString Juntos(const std::array<QString, 4>& h) {
    QString r;
    for (const QString& t : h)
        r += Larg(t, 5);
    return r;
}

// A line of one side's punches: its date and up to six slots (-1 a blank field).
struct LinhaMarcacoes {
    QDate data;
    // Only the first `n` entries count: the zeros after them would otherwise read as slot 0, which
    // is a real slot.
    std::array<int, 6> casas{};
    int n = 0;
};
// The lines of a side: one to begin, at most one more a punch.
struct LinhasLado {
    // 25 is one opening line plus one for each of the 24 slots, which is why nova() does not check
    // the bound.
    std::array<LinhaMarcacoes, 25> l;
    int n = 0;
    LinhaMarcacoes& nova(const QDate& data) {
        l[size_t(n)] = {data, {}, 0};
        return l[size_t(n++)];
    }
};

// One side's punches as lines of up to six fields; a punch made on the next day opens that
// day's line (a treated exit in its exit column).
void Linhas(const std::array<TextoCurto, 24>& casas, const QDate& data, bool tratadas, LinhasLado& r) {
    const std::array<QDate, 24> datas = DatasDasMarcacoes(casas, data);
    r.n = 0;
    // Opened even for a side without punches, so a day has at least one dated row.
    r.nova(data);
    for (int k = 0; k < 24; ++k) {
        if (!datas[size_t(k)].isValid())
            continue;
        LinhaMarcacoes* ultima = &r.l[size_t(r.n - 1)];
        // On a change of date, an odd slot of the treated side is an exit and gets a blank entry
        // field before it. Treated 22:00 in slot 0 and 05:00 in slot 1 give a first line {0} and a
        // next-day line {-1, 1}, with 05:00 under "Saida".
        if (datas[size_t(k)] != ultima->data) {
            ultima = &r.nova(datas[size_t(k)]);
            if (tratadas && k % 2 == 1)
                ultima->casas[size_t(ultima->n++)] = -1;
        } else if (ultima->n == 6) {
            // A seventh punch of the same date goes on to another line with that date repeated.
            ultima = &r.nova(ultima->data);
        }
        ultima->casas[size_t(ultima->n++)] = k;
    }
}

// A treatment: the slot of the side its punch is on, included ("I", treated side) or
// disregarded ("D", imported side), and the justification code.
struct Tratamento {
    int casa = 0;
    char tipo = 'I';
    int justificativa = 0;
};
struct Tratamentos {
    std::array<Tratamento, 48> t;
    int n = 0;
};

// Equal as their first five characters padded to five.
bool MesmasCinco(QStringView a, QStringView b) {
    for (qsizetype i = 0; i < 5; ++i)
        if ((i < a.size() ? a[i] : QLatin1Char(' ')) != (i < b.size() ? b[i] : QLatin1Char(' ')))
            return false;
    return true;
}

// Pairs each treated punch with the first imported one of the same five characters not yet taken;
// what stays unpaired on either side is a treatment. Treated 08:00 and 12:00 against imported
// 08:00 and 08:02 give "I" 12:00, then "D" 08:02. With 24 slots a side, the 48 places are enough
// even when nothing matches.
void TratamentosDoDia(const Apontamento& d, Tratamentos& r) {
    r.n = 0;
    std::array<bool, 24> tomada{};
    for (int j = 0; j < 24; ++j) {
        const QStringView t = d.Apont[size_t(j)];
        if (!Preenchida(t))
            continue;
        bool achou = false;
        // `tomada` lets an imported punch answer for one treated punch only: two treated 08:00
        // against a single imported 08:00 leave the second as "I".
        for (int k = 0; k < 24 && !achou; ++k)
            if (!tomada[size_t(k)] && Preenchida(d.ApontOrig[size_t(k)]) && MesmasCinco(d.ApontOrig[size_t(k)], t))
                tomada[size_t(k)] = achou = true;
        if (!achou)
            r.t[size_t(r.n++)] = {j, 'I', d.ApontJus[size_t(j)]};
    }
    // The reason of a disregarded punch is read from ApontJus at the imported slot's own index,
    // not at that of a treated punch.
    for (int k = 0; k < 24; ++k)
        if (!tomada[size_t(k)] && Preenchida(d.ApontOrig[size_t(k)]))
            r.t[size_t(r.n++)] = {k, 'D', d.ApontJus[size_t(k)]};
}

} // namespace

// The date only moves forward, by one day at each drop in time: 22:00, 02:00, 06:00 on day d give
// d, d+1, d+1. An equal time stays on the same date, and blank slots between punches change
// nothing, since `anterior` holds the last filled one.
std::array<QDate, 24> DatasDasMarcacoes(const std::array<TextoCurto, 24>& casas, const QDate& data) {
    std::array<QDate, 24> r;
    QDate atual = data;
    // "HHMM" of the punch before, whatever the separator; blanks where the text is short.
    std::array<char16_t, 4> anterior{u'0', u'0', u'0', u'0'};
    for (int k = 0; k < 24; ++k) {
        const QStringView s = casas[size_t(k)];
        if (s.isEmpty() || !Preenchida(s))
            continue;
        std::array<char16_t, 4> t;
        // Position 2 is the separator and is left out, so "08:00" and "08.00" compare as equal.
        const qsizetype pos[4] = {0, 1, 3, 4};
        for (size_t i = 0; i < 4; ++i)
            t[i] = pos[i] < s.size() ? s[pos[i]].unicode() : u' ';
        // The arrays compare character by character, which for four digits is the order of the
        // clock. The starting "0000" keeps a first punch written in digits on the row's own date.
        if (t < anterior)
            atual = atual.addDays(1);
        r[size_t(k)] = atual;
        anterior = t;
    }
    return r;
}

QString RegraEspelho() { return QLatin1Char('|') + QString(129, QLatin1Char('-')) + QLatin1Char('|'); }

// Sorting the joined texts orders them by first time, then second and so on, because each piece
// has a fixed width. The sort must come before std::unique, which removes only neighbouring
// duplicates.
std::array<QString, 6> HorariosContratuais(std::span<const HorarioEmpregadoConsole> horarios) {
    std::vector<QString> todos;
    for (const HorarioEmpregadoConsole& h : horarios)
        if (Preenchida(h.Horario[0]))
            todos.push_back(Juntos(h.Horario));
    std::sort(todos.begin(), todos.end());
    todos.erase(std::unique(todos.begin(), todos.end()), todos.end());
    // Places past the sixth are dropped, so a day on such a schedule gets code 0. Unused places
    // stay empty strings, which CodigoHorarioDia skips by their size.
    std::array<QString, 6> r;
    for (size_t i = 0; i < 6 && i < todos.size(); ++i)
        r[i] = todos[i];
    if (r[0].size() < 20)
        r[0] = B(20);
    return r;
}

// The first match wins and its index plus one is the code: a day equal to contratuais[1] gets 2,
// printed "0002". A day with blank times gets 1 only when the list holds the 20-blank entry,
// otherwise 0.
int CodigoHorarioDia(const Apontamento& d, const std::array<QString, 6>& contratuais) {
    // The day's four times joined as Juntos joins them, compared in place: every day asks.
    const auto igual = [&d](const QString& c) {
        if (c.size() != 20)
            return false;
        for (int h = 0; h < 4; ++h) {
            const QStringView t = QStringView(d.Horario[size_t(h)]).left(5);
            for (int j = 0; j < 5; ++j)
                if (c[h * 5 + j] != (j < t.size() ? t[j] : QLatin1Char(' ')))
                    return false;
        }
        return true;
    };
    for (int i = 0; i < 6; ++i)
        if (igual(contratuais[size_t(i)]))
            return i + 1;
    return 0;
}

QStringList CabecalhoEspelhoPonto(const CabecalhoEspelho& c) {
    const QString regra = RegraEspelho();
    // Padded to eight so that the cuts below keep their width: "20240315" prints as 15/03/2024,
    // and an empty date as blanks between the slashes.
    const QString adm = Larg(c.dataAdmissao, 8);
    QStringList l{regra,
                  QStringLiteral("|RELATORIO ESPELHO DE PONTO ELETRONICO") + B(60) + QStringLiteral("Relatorio emitido em: ") +
                      c.hoje.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('|'),
                  regra,
                  QStringLiteral("|Empregador: ") + c.razaoSocial + QStringLiteral("  CNPJ/CEI: ") + c.numInscricao + B(46) +
                      QLatin1Char('|'),
                  QStringLiteral("|Endereco  : ") + c.endereco + QStringLiteral("    Municipio: ") + c.municipio +
                      QStringLiteral("   UF: ") + c.estado + QStringLiteral(" |"),
                  regra,
                  QStringLiteral("|Empregado : ") + FormataNumero(QVariant(c.codigo), QStringLiteral("######")) +
                      QLatin1Char('-') + c.nome + QStringLiteral("  PIS: ") + c.pis + QStringLiteral("  Data Admissao: ") +
                      adm.mid(6, 2) + QLatin1Char('/') + adm.mid(4, 2) + QLatin1Char('/') + adm.left(4) + B(25) +
                      QLatin1Char('|'),
                  regra};
    for (int i = 0; i < 6; ++i) {
        QString e = c.horarios[size_t(i)];
        if (i == 0 && e.size() < 20)
            e = B(20);
        // Unused places print no line; the first one always does, blank if need be.
        if (i > 0 && e.size() < 20)
            continue;
        // The continuation's bar and 35 blanks equal the 36 characters of the label on the first
        // line, which keeps the codes in one column.
        l << (i == 0 ? QStringLiteral("|Horarios Contratuais do Empregado: ") : QLatin1Char('|') + B(35)) +
                 QStringLiteral("Codigo Horario: ") + Codigo4(i + 1) + QStringLiteral(" - Entrada: ") + e.mid(0, 5) +
                 QStringLiteral(" - Saida: ") + e.mid(5, 5) + QStringLiteral(" - Entrada: ") + e.mid(10, 5) +
                 QStringLiteral(" - Saida: ") + e.mid(15, 5) + B(10) + QLatin1Char('|');
    }
    l << regra
      << QStringLiteral("|   |                                   |               Jornada realizada               |    "
                        "|Tratamentos efetuados sobre os dados|")
      << QStringLiteral("|Dia|  Marcacoes registradas no ponto   |-----------------------------------------------| CH "
                        "|             originais              |")
      << QStringLiteral("|   |            eletronico             |Entrada| Saida |Entrada| Saida |Entrada| Saida |    "
                        "|Horario|Ocor.|Motivo                |")
      << regra;
    return l;
}

void LinhasDiaEspelho(text::Cp1252Lines& l, const Apontamento& d, int codigoHorario,
                      const QHash<int, QString>& motivos) {
    // Fixed room for a day's lines and treatments: nothing allocated per day.
    LinhasLado reg, tra;
    Linhas(d.ApontOrig, d.DataApontamento, false, reg);
    Linhas(d.Apont, d.DataApontamento, true, tra);
    Tratamentos trat;
    TratamentosDoDia(d, trat);
    // Gives five blanks for a side with no line in this row, for a field past the line's last and
    // for a -1 place, so the columns hold their width.
    const auto campo = [&l](const std::array<TextoCurto, 24>& casas, const LinhaMarcacoes* m, int k) {
        const int casa = m && k < m->n ? m->casas[size_t(k)] : -1;
        l.padCut(casa >= 0 ? QStringView(casas[size_t(casa)]).left(5) : QStringView(), 5);
    };
    int ir = 0, it = 0, ie = 0;
    // Lines are merged by their dates: a month's last day runs on into the 1st of the next.
    while (ir < reg.n || it < tra.n || ie < trat.n) {
        QDate data;
        const LinhaMarcacoes* lr = nullptr;
        const LinhaMarcacoes* lt = nullptr;
        const Tratamento* te = nullptr;
        // The earlier date goes first and the imported side leads on a tie. The treated line waits
        // its turn when its date is later.
        if (ir < reg.n && !(it < tra.n && tra.l[size_t(it)].data < reg.l[size_t(ir)].data)) {
            lr = &reg.l[size_t(ir++)];
            data = lr->data;
        }
        if (it < tra.n) {
            if (!data.isValid()) {
                lt = &tra.l[size_t(it++)];
                // With no imported line taken, the treated line gives the row its date. Otherwise
                // it joins the row only if its date is the same: imported 22:00 on the 31st
                // against treated 22:00 and 05:00 gives a row 31 with both sides and a row 01 with
                // the treated side alone.
                data = lt->data;
            } else if (!(tra.l[size_t(it)].data > data)) {
                lt = &tra.l[size_t(it++)];
            }
        }
        // Treatments fill the rows in their own order and are not tied to the punches beside them.
        // Once the punch lines run out they go on in rows with blank day and code.
        if (ie < trat.n)
            te = &trat.t[size_t(ie++)];
        l.add('|');
        if (data.isValid()) {
            const int dia = data.day();
            l.add(char('0' + dia / 10)).add(char('0' + dia % 10));
        } else {
            l.fill(2);
        }
        l.add(" |"_L1);
        for (int k = 0; k < 6; ++k) {
            if (k)
                l.add(' ');
            campo(d.ApontOrig, lr, k);
        }
        l.add('|');
        for (int k = 0; k < 6; ++k) {
            if (k)
                l.add('|');
            l.add(' ');
            campo(d.Apont, lt, k);
            l.add(' ');
        }
        l.add('|');
        if (data.isValid()) {
            char codigo[16];
            std::snprintf(codigo, sizeof codigo, "%04d", codigoHorario);
            l.add(QLatin1StringView(codigo));
        } else {
            l.fill(4);
        }
        l.add('|');
        if (!te) {
            l.add("       |     |"_L1).fill(22);
        } else {
            // The slot index belongs to the side the treatment came from: treated for "I",
            // imported for "D".
            const std::array<TextoCurto, 24>& lado = te->tipo == 'I' ? d.Apont : d.ApontOrig;
            l.add(' ').padCut(QStringView(lado[size_t(te->casa)]).left(5), 5);
            l.add(" |  "_L1).add(te->tipo).add("  |"_L1);
            // A code of 0 or one not in `motivos` leaves the reason as 22 blanks.
            const auto m = te->justificativa > 0 ? motivos.constFind(te->justificativa) : motivos.constEnd();
            l.padCut(m != motivos.constEnd() ? QStringView(m.value()).left(22) : QStringView(), 22);
        }
        l.add('|');
        l.endLine();
    }
}

QStringList LinhasDiaEspelho(const Apontamento& d, int codigoHorario, const QHash<int, QString>& motivos) {
    text::Cp1252Lines l;
    LinhasDiaEspelho(l, d, codigoHorario, motivos);
    return l.texts();
}

void ImprimeEspelhoPonto(ContextoConsole& ctx, relatorios::Paginador& pag, const QDate& hoje) {
    const EmpregadoConsole& e = ctx.empregadoAtual();
    const std::array<QString, 6> contratuais = HorariosContratuais(ctx.mRsHorariosEmpregado.de(e.CodigoEmpregado));
    QHash<int, QString> motivos;
    for (const JustificativaConsole& j : ctx.mRsJustificativas)
        motivos.insert(j.CodigoJustificativa, j.Descricao);
    CabecalhoEspelho c{ctx.mRazaoSocial, ctx.mNumInscricao, ctx.mEndereco, ctx.mMunicipio, ctx.mEstado,
                       e.CodigoEmpregado, ctx.mNomeEmpregado, e.PISNumero, e.DataAdmissao, contratuais, hoje};
    // The header data is captured by value, so the function the paginator receives does not refer
    // to this call's locals.
    pag.defineCabecalho([c](int) { return CabecalhoEspelhoPonto(c); });
    pag.defineFechamento({});
    // the header counts as 16 lines, whatever its schedule lines
    auto novaPagina = [&] {
        pag.novaPagina();
        pag.somaLinhas(16 - pag.linha());
    };
    // Still true at the end when no day was printed; then neither a page nor the closing rule is
    // written.
    bool primeiro = true;
    for (const Apontamento& d : ctx.mRsApontamentos.de(e.CodigoEmpregado)) {
        if (!DentroDoContrato(d.DataApontamento, e.DataAdmissao, e.RescisaoDataSaida))
            continue;
        const bool vazio = std::none_of(d.Apont.begin(), d.Apont.end(), [](const TextoCurto& s) { return !s.vista().trimmed().isEmpty(); }) &&
                           std::none_of(d.ApontOrig.begin(), d.ApontOrig.end(), [](const TextoCurto& s) { return !s.vista().trimmed().isEmpty(); });
        if (vazio)
            continue;
        text::Cp1252Lines& linhas = ctx.linhasCorpo;
        // The buffer belongs to the run and is reused, so it must be emptied before each day or
        // the earlier rows would print again.
        linhas.clear();
        LinhasDiaEspelho(linhas, d, CodigoHorarioDia(d, contratuais), motivos);
        // The day's rows are tested as one block, plus one line for the closing rule. On a page of
        // 60 lines with 57 used, two rows fit (57 + 2 + 1 = 60) and three open a new page.
        if (primeiro || pag.linha() + linhas.lineCount() + 1 > pag.linhasPagina())
            novaPagina();
        primeiro = false;
        pag.escreveSemTeste(linhas);
    }
    if (!primeiro) {
        pag.escreveSemTeste({RegraEspelho()});
        pag.linhaEmBranco();
    }
}

} // namespace legais
