#include "EspelhoPonto.h"
#include "core/Apontamento.h"
#include "core/EmpregadosPeriodo.h"
#include "core/Numeros.h"
#include "reports/ContextoConsole.h"
#include "reports/Paginador.h"
#include "reports/SaidaRelatorio.h"
#include <algorithm>
#include <vector>

namespace legais {

namespace {

QString B(int n) { return QString(n, QLatin1Char(' ')); }
QString Larg(QStringView s, int n) { return s.left(n).toString().leftJustified(n, QLatin1Char(' ')); }

bool Preenchida(QStringView t) { return !Larg(t, 2).startsWith(QLatin1String("  ")); }

QString Codigo4(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

QString Juntos(const std::array<QString, 4>& h) {
    QString r;
    for (const QString& t : h)
        r += Larg(t, 5);
    return r;
}

struct LinhaMarcacoes {
    QDate data;
    QStringList campos;
};

// One side's punches as lines of up to six fields; a punch made on the next day opens that
// day's line (a treated exit in its exit column).
std::vector<LinhaMarcacoes> Linhas(const std::array<TextoCurto, 24>& casas, const QDate& data, bool tratadas) {
    const std::array<QDate, 24> datas = DatasDasMarcacoes(casas, data);
    std::vector<LinhaMarcacoes> r{{data, {}}};
    for (int k = 0; k < 24; ++k) {
        if (!datas[size_t(k)].isValid())
            continue;
        if (datas[size_t(k)] != r.back().data) {
            r.push_back({datas[size_t(k)], {}});
            if (tratadas && k % 2 == 1)
                r.back().campos << B(5);
        } else if (r.back().campos.size() == 6) {
            r.push_back({r.back().data, {}});
        }
        r.back().campos << Larg(casas[size_t(k)], 5);
    }
    return r;
}

struct Tratamento {
    QString marcacao;
    QChar tipo;
    QString motivo;
};

std::vector<Tratamento> Tratamentos(const Apontamento& d, const QHash<int, QString>& motivos) {
    auto motivo = [&](int c) { return c > 0 ? motivos.value(c) : QString(); };
    std::vector<Tratamento> r;
    std::array<bool, 24> tomada{};
    for (int j = 0; j < 24; ++j) {
        const QStringView t = d.Apont[size_t(j)];
        if (!Preenchida(t))
            continue;
        const QString alvo = Larg(t, 5);
        bool achou = false;
        for (int k = 0; k < 24 && !achou; ++k)
            if (!tomada[size_t(k)] && Preenchida(d.ApontOrig[size_t(k)]) && Larg(d.ApontOrig[size_t(k)], 5) == alvo)
                tomada[size_t(k)] = achou = true;
        if (!achou)
            r.push_back({alvo, u'I', motivo(d.ApontJus[size_t(j)])});
    }
    for (int k = 0; k < 24; ++k)
        if (!tomada[size_t(k)] && Preenchida(d.ApontOrig[size_t(k)]))
            r.push_back({Larg(d.ApontOrig[size_t(k)], 5), u'D', motivo(d.ApontJus[size_t(k)])});
    return r;
}

QString Registradas(const LinhaMarcacoes* l) {
    QStringList c;
    for (int k = 0; k < 6; ++k)
        c << (l && k < l->campos.size() ? l->campos[k] : B(5));
    return c.join(QLatin1Char(' '));
}

QString Realizadas(const LinhaMarcacoes* l) {
    QStringList c;
    for (int k = 0; k < 6; ++k)
        c << B(1) + (l && k < l->campos.size() ? l->campos[k] : B(5)) + B(1);
    return c.join(QLatin1Char('|'));
}

QString Tratado(const Tratamento* t) {
    if (!t)
        return QStringLiteral("       |     |") + B(22);
    return B(1) + t->marcacao + QStringLiteral(" |  ") + t->tipo + QStringLiteral("  |") + Larg(t->motivo, 22);
}

} // namespace

std::array<QDate, 24> DatasDasMarcacoes(const std::array<TextoCurto, 24>& casas, const QDate& data) {
    std::array<QDate, 24> r;
    QDate atual = data;
    QString anterior = QStringLiteral("0000");
    for (int k = 0; k < 24; ++k) {
        const QStringView s = casas[size_t(k)];
        if (s.isEmpty() || !Preenchida(s))
            continue;
        const QString p = Larg(s, 5);
        const QString t = p.mid(0, 2) + p.mid(3, 2);  // "HHMM", whatever the separator
        if (t < anterior)
            atual = atual.addDays(1);
        r[size_t(k)] = atual;
        anterior = t;
    }
    return r;
}

QString RegraEspelho() { return QLatin1Char('|') + QString(129, QLatin1Char('-')) + QLatin1Char('|'); }

std::array<QString, 6> HorariosContratuais(std::span<const HorarioEmpregadoConsole> horarios) {
    std::vector<QString> todos;
    for (const HorarioEmpregadoConsole& h : horarios)
        if (Preenchida(h.Horario[0]))
            todos.push_back(Juntos(h.Horario));
    std::sort(todos.begin(), todos.end());
    todos.erase(std::unique(todos.begin(), todos.end()), todos.end());
    std::array<QString, 6> r;
    for (size_t i = 0; i < 6 && i < todos.size(); ++i)
        r[i] = todos[i];
    if (r[0].size() < 20)
        r[0] = B(20);
    return r;
}

int CodigoHorarioDia(const Apontamento& d, const std::array<QString, 6>& contratuais) {
    const QString dia = Juntos(d.Horario);
    for (int i = 0; i < 6; ++i)
        if (!contratuais[size_t(i)].isEmpty() && contratuais[size_t(i)] == dia)
            return i + 1;
    return 0;
}

QStringList CabecalhoEspelhoPonto(const CabecalhoEspelho& c) {
    const QString regra = RegraEspelho();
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
        if (i > 0 && e.size() < 20)
            continue;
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

QStringList LinhasDiaEspelho(const Apontamento& d, int codigoHorario, const QHash<int, QString>& motivos) {
    const std::vector<LinhaMarcacoes> reg = Linhas(d.ApontOrig, d.DataApontamento, false);
    const std::vector<LinhaMarcacoes> tra = Linhas(d.Apont, d.DataApontamento, true);
    const std::vector<Tratamento> trat = Tratamentos(d, motivos);
    size_t ir = 0, it = 0, ie = 0;
    QStringList r;
    // Lines are merged by their dates: a month's last day runs on into the 1st of the next.
    while (ir < reg.size() || it < tra.size() || ie < trat.size()) {
        QDate data;
        const LinhaMarcacoes* lr = nullptr;
        const LinhaMarcacoes* lt = nullptr;
        const Tratamento* te = nullptr;
        if (ir < reg.size() && !(it < tra.size() && tra[it].data < reg[ir].data)) {
            lr = &reg[ir++];
            data = lr->data;
        }
        if (it < tra.size()) {
            if (!data.isValid()) {
                lt = &tra[it++];
                data = lt->data;
            } else if (!(tra[it].data > data)) {
                lt = &tra[it++];
            }
        }
        const QString dia = data.isValid() ? data.toString(QStringLiteral("dd")) : QString();
        if (ie < trat.size())
            te = &trat[ie++];
        r << QLatin1Char('|') + (dia.isEmpty() ? B(2) : dia) + QStringLiteral(" |") + Registradas(lr) + QLatin1Char('|') +
                 Realizadas(lt) + QLatin1Char('|') + (dia.isEmpty() ? B(4) : Codigo4(codigoHorario)) + QLatin1Char('|') +
                 Tratado(te) + QLatin1Char('|');
    }
    return r;
}

void ImprimeEspelhoPonto(ContextoConsole& ctx, relatorios::Paginador& pag, const QDate& hoje) {
    const EmpregadoConsole& e = ctx.empregadoAtual();
    const std::array<QString, 6> contratuais = HorariosContratuais(ctx.mRsHorariosEmpregado.de(e.CodigoEmpregado));
    QHash<int, QString> motivos;
    for (const JustificativaConsole& j : ctx.mRsJustificativas)
        motivos.insert(j.CodigoJustificativa, j.Descricao);
    CabecalhoEspelho c{ctx.mRazaoSocial, ctx.mNumInscricao, ctx.mEndereco, ctx.mMunicipio, ctx.mEstado,
                       e.CodigoEmpregado, ctx.mNomeEmpregado, e.PISNumero, e.DataAdmissao, contratuais, hoje};
    pag.defineCabecalho([c](int) { return CabecalhoEspelhoPonto(c); });
    pag.defineFechamento({});
    // the header counts as 16 lines, whatever its schedule lines
    auto novaPagina = [&] {
        pag.novaPagina();
        pag.somaLinhas(16 - pag.linha());
    };
    bool primeiro = true;
    for (const Apontamento& d : ctx.mRsApontamentos.de(e.CodigoEmpregado)) {
        if (!DentroDoContrato(d.DataApontamento, e.DataAdmissao, e.RescisaoDataSaida))
            continue;
        const bool vazio = std::none_of(d.Apont.begin(), d.Apont.end(), [](const TextoCurto& s) { return !s.vista().trimmed().isEmpty(); }) &&
                           std::none_of(d.ApontOrig.begin(), d.ApontOrig.end(), [](const TextoCurto& s) { return !s.vista().trimmed().isEmpty(); });
        if (vazio)
            continue;
        const QStringList linhas = LinhasDiaEspelho(d, CodigoHorarioDia(d, contratuais), motivos);
        if (primeiro || pag.linha() + int(linhas.size()) + 1 > pag.linhasPagina())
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
