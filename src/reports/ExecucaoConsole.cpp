#include "ExecucaoConsole.h"
#include "OpcoesConsole.h"
#include "calculation/faixas/FaixasHorasExtras.h"
#include "core/EmpregadosPeriodo.h"
#include "core/Globals.h"
#include "core/RegistroBloqueado.h"
#include "core/Horas.h"
#include "core/Numeros.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/CopiaPostgres.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "BlocosConsole.h"
#include "ArquivoDominio.h"
#include "platform/text/Datas.h"
#include "platform/text/NumeroInicial.h"
#include "platform/text/Text.h"
#include "reports/folha/MovimentoMensal.h"
#include "reports/folha/RegistrosFolha.h"
#include "ArquivoProvisorio.h"
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

namespace console {

namespace {

QString L(const char* s) {
    return QString::fromUtf8(s);
}

void Legenda(ContextoConsole& ctx, const QString& texto) {
    if (ctx.execucao)
        ctx.execucao->legenda(PainelExecucao::Aguarde, texto);
}

void Mensagem(ContextoConsole& ctx, const QString& texto) {
    if (ctx.execucao)
        ctx.execucao->mensagem(texto);
}

// While it lives the run's messages wait and everything else reaches the window; when it
// goes (declared before the transaction, it goes after it) they are shown, so that no box
// waits for the operator with the rows locked.
class MensagensAposTransacao final : public Execucao {
public:
    explicit MensagensAposTransacao(ContextoConsole& ctx) : m_ctx(ctx), m_janela(ctx.execucao) {
        if (m_janela)
            ctx.execucao = this;
    }
    ~MensagensAposTransacao() override {
        if (!m_janela)
            return;
        m_ctx.execucao = m_janela;
        for (const QString& t : m_mensagens)
            m_janela->mensagem(t);
    }
    MensagensAposTransacao(const MensagensAposTransacao&) = delete;
    MensagensAposTransacao& operator=(const MensagensAposTransacao&) = delete;
    void mensagem(const QString& texto) override { m_mensagens << texto; }
    bool pergunta(const QString& texto) override { return m_janela->pergunta(texto); }
    void legenda(PainelExecucao painel, const QString& texto) override { m_janela->legenda(painel, texto); }
    bool mostraLegenda() const override { return m_janela->mostraLegenda(); }
    void progresso(qint64 atual, qint64 total) override { m_janela->progresso(atual, total); }
    void travaBarra() override { m_janela->travaBarra(); }

private:
    ContextoConsole& m_ctx;
    Execucao* m_janela;
    QStringList m_mensagens;
};

// Binds the values of a condition after the first `desde` placeholders.
void Liga(db::BulkStatement& st, const QVariantList& valores, int desde = 0) {
    int i = desde;
    for (const QVariant& v : valores) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
            st.bindInt(i++, v.toLongLong());
            break;
        default:
            st.bindText(i++, v.toString());
        }
    }
}

std::int64_t MinutosDeCentavos(qint64 c) {
    return Horas::deCentavos(c).minutos();
}

// An h.mm column summed as minutes by the database (a sum of h.mm numbers is no quantity).
QString MinutosSql(const QString& coluna) {
    const QString c = QStringLiteral("CAST(ROUND(COALESCE(%1,0)*100) AS INTEGER)").arg(coluna);
    return QStringLiteral("(%1 / 100 * 60 + %1 % 100)").arg(c);
}

bool ModeloDuasColunas(const QString& modelo) {
    static const QStringList modelos = {L("0) 8099F (46,56 X 77,79)"), L("1) LASER (A4)"),
                                        L("2) 6083 (50,8 X 101,6)"), L("8) FANTREL")};
    return modelos.contains(modelo);
}

bool Escreve(const ModoConsole& m) {
    return m.codigo == '1' || m.codigo == '3' || m.codigo == '5' || m.codigo == '7';
}

// The code range of the selection, applied to another table's rows.
void FaixaCodigos(const OpcoesRunConsole& o, QString& sql, QVariantList& valores) {
    if (auto de = LimiteCodigo(o.lstCodigoInicial, kPrimeiroEmpregado)) {
        sql += QStringLiteral(" And CodigoEmpregado >= ?");
        valores << *de;
    }
    if (auto ate = LimiteCodigo(o.lstCodigoFinal, kUltimoEmpregado)) {
        sql += QStringLiteral(" And CodigoEmpregado <= ?");
        valores << *ate;
    }
}

// The rows of a table for the run's employees, one employee at a time, as the loop reaches
// him: one selection for the whole run, read alongside the loop (on PostgreSQL in batches
// through a cursor of the run's transaction), so that the run's statements do not grow with
// its employees, which on the server would cost a round trip each. Column 0 of the rows is
// the employee's code. The employees come in the run's order: in code order the selection
// is ordered by the code and bounded by the run's first and last codes; in another order
// (by name, by structure) the run's list of codes is joined to the rows with each code's
// place on PostgreSQL, and on SQLite, which has no round trips to spare, each employee's rows
// are a statement of their own, its last placeholder the code. One asked again or out of
// order runs the selection afresh.
class FluxoDoEmpregado {
public:
    struct Consulta {
        QString colunas;    // CodigoEmpregado first
        QString tabela;
        QString condicoes;  // its placeholders take `valores`
        QVariantList valores;
        // Rows grouped by the employee (sums), and by these columns besides (distinct rows).
        bool agrupada = false;
        QString agrupa;
        QString ordem;  // of an employee's rows
    };

    // `empregados`: the run's codes in the run's order; none for every employee of the table,
    // in code order.
    FluxoDoEmpregado(db::Connection& c, const Consulta& q, const std::vector<int>& empregados) {
        const bool porCodigo = std::is_sorted(empregados.begin(), empregados.end());
        m_umPorVez = !porCodigo && c.engine() != db::Engine::PostgreSQL;
        const bool pelaLista = !porCodigo && !m_umPorVez;
        QString sql = QStringLiteral("Select ") + q.colunas + QStringLiteral(" From ") + q.tabela;
        if (pelaLista) {
            QStringList codigos;
            for (size_t i = 0; i < empregados.size(); ++i) {
                m_lugares.insert(empregados[i], int(i));
                codigos << QString::number(empregados[i]);
            }
            m_valores << QLatin1Char('{') + codigos.join(QLatin1Char(',')) + QLatin1Char('}');
            sql += QStringLiteral(" JOIN unnest(CAST(? AS integer[])) WITH ORDINALITY AS ordem(EmpregadoOrdem, "
                                  "LugarOrdem) ON CodigoEmpregado = EmpregadoOrdem");
        }
        sql += QStringLiteral(" Where ") + q.condicoes;
        m_valores << q.valores;
        if (porCodigo && !empregados.empty()) {
            sql += QStringLiteral(" And CodigoEmpregado >= ? And CodigoEmpregado <= ?");
            m_valores << empregados.front() << empregados.back();
        }
        if (m_umPorVez)
            sql += QStringLiteral(" And CodigoEmpregado = ?");
        const QString primeiro = pelaLista ? QStringLiteral("LugarOrdem") : QStringLiteral("CodigoEmpregado");
        if (q.agrupada)
            sql += QStringLiteral(" Group by ") + (pelaLista ? QStringLiteral("LugarOrdem, ") : QString()) +
                   QStringLiteral("CodigoEmpregado") + (q.agrupa.isEmpty() ? QString() : QStringLiteral(", ") + q.agrupa);
        QStringList ordem;
        if (!m_umPorVez)
            ordem << primeiro;
        if (!q.ordem.isEmpty())
            ordem << q.ordem;
        if (!ordem.isEmpty())
            sql += QStringLiteral(" Order by ") + ordem.join(QStringLiteral(", "));
        m_st.emplace(c, sql, db::BulkStatement::Fetch::Batches);
        Liga(*m_st, m_valores);
    }

    // The employee's rows: `linha` called on the statement standing on each.
    template <class F>
    void le(int empregado, F&& linha) {
        db::BulkStatement& st = *m_st;
        if (m_umPorVez) {
            Liga(st, m_valores);
            st.bindInt(int(m_valores.size()), empregado);
            while (st.next())
                linha(st);
            return;
        }
        const int aqui = lugar(empregado);
        if (aqui < 0)
            return;
        if (m_iniciada && aqui <= m_ultimo) {
            Liga(st, m_valores);
            m_iniciada = false;
        }
        if (!m_iniciada) {
            m_temLinha = st.next();
            m_iniciada = true;
        }
        m_ultimo = aqui;
        while (m_temLinha && lugar(int(st.integer(0))) < aqui)
            m_temLinha = st.next();
        while (m_temLinha && int(st.integer(0)) == empregado) {
            linha(st);
            m_temLinha = st.next();
        }
    }

private:
    int lugar(int empregado) const { return m_lugares.isEmpty() ? empregado : m_lugares.value(empregado, -1); }

    std::optional<db::BulkStatement> m_st;
    QVariantList m_valores;
    QHash<int, int> m_lugares;  // the run's list: each code's place
    bool m_umPorVez = false;
    bool m_iniciada = false, m_temLinha = false;
    int m_ultimo = 0;
};

} // namespace

ParametrosConsole ParametrosConsole::atuais() {
    return {gEmpresa, gSqlSubstring, gSqlSemRescisao, {gFiltroEstruturas, gFiltroEstruturasValores},
            gOrdemEmpregados};
}

std::optional<int> LimiteCodigo(const QString& texto, const char* sentinela) {
    if (texto == L(sentinela))
        return std::nullopt;
    const int n = InteiroInicial(texto.left(6), Brancos::Iniciais);
    if (n > 0)
        return n;
    return std::nullopt;
}

QStringList CodigosEstruturas(const QString& texto) {
    QStringList linhas;
    QString linha;
    const auto fecha = [&] {
        const qsizetype traco = linha.indexOf(QLatin1Char('-'));
        const QString codigo = text::trimBlanks(traco < 0 ? linha : linha.left(traco));
        if (!codigo.isEmpty())
            linhas << codigo;
        linha.clear();
    };
    for (QChar c : texto) {
        if (c == QLatin1Char('\r'))
            fecha();
        else if (c != QLatin1Char('\n'))
            linha += c;
    }
    fecha();
    return linhas;
}

QDate DataCorte(const ModoConsole& m, const OpcoesRunConsole& o) {
    // The first day: an employee dismissed within the period has days to report up to his
    // dismissal, which every body stops at.
    switch (m.corte) {
    case Corte::Acesso: return o.chkAcessoDiario ? o.dtpDataAcesso : o.dtpDataInicioAcesso;
    case Corte::DataCompara: return o.dtpDataComparaAcesso;
    case Corte::Presenca: return o.dtpDiaPresencaInicial;
    case Corte::DataFinal: break;
    }
    return o.dtpDataInicial;
}

QString CondicaoNaoDispensado() {
    return QStringLiteral(" And COALESCE(DispensaPonto, ' ') <> 'S'");
}

CondicaoEmpregados MontaCondicaoEmpregados(const ModoConsole& m, const OpcoesRunConsole& o,
                                           int tamanhoEstrutura, const ParametrosConsole& p) {
    CondicaoEmpregados c;
    if (m.faixaCodigos)
        FaixaCodigos(o, c.sql, c.valores);

    const auto prefixo = [&](const QString& item) {
        if (item == L(kTodasEstruturas) || text::trimBlanks(item).isEmpty())
            return;
        const QString codigo = text::trimBlanks(item.left(tamanhoEstrutura));
        if (codigo.isEmpty())
            return;
        // A node and every node below it.
        c.sql += QStringLiteral(" And %1(EstruturaOrganizacional, 1, %2) = ?")
                     .arg(p.sqlSubstring)
                     .arg(codigo.size());
        c.valores << codigo;
    };
    switch (m.estrutura) {
    case FiltroEstrutura::Nenhum: break;
    case FiltroEstrutura::Acesso: prefixo(o.lstEstruturaAcesso); break;
    case FiltroEstrutura::Combo:
        if (o.painelEstruturas) {
            // The listed nodes themselves, not those below them. A text that names no code
            // adds no condition.
            const QStringList codigos = CodigosEstruturas(o.txtEstruturasSelecionadas);
            if (!codigos.isEmpty()) {
                QStringList marcas;
                for (const QString& k : codigos) {
                    marcas << QStringLiteral("?");
                    c.valores << k;
                }
                c.sql += QStringLiteral(" And EstruturaOrganizacional In (") +
                         marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
            }
        } else {
            prefixo(o.lstEstruturaOrganizacional);
        }
        break;
    }

    c.sql += p.filtroEstruturas.sql;
    c.valores << p.filtroEstruturas.valores;
    c.restrita = !c.sql.isEmpty();

    c.sql += QStringLiteral(" And ") + p.sqlSemRescisao + QStringLiteral(" Or ") + p.sqlSubstring +
             QStringLiteral("(RescisaoDataSaida,1,8) >= ? )");
    c.valores << text::ymd(DataCorte(m, o));

    const bool porNome = p.ordemEmpregados == QLatin1String("N");
    if (m.ordem == Ordem::Opcoes) {
        if (o.optOrdemEstrutura)
            c.ordem = porNome ? QStringLiteral(" Order by EstruturaOrganizacional, Nome")
                              : QStringLiteral(" Order by EstruturaOrganizacional, CodigoEmpregado");
        else if (o.optOrdemNome)
            c.ordem = QStringLiteral(" Order by Nome");
        else if (o.optOrdemCodigo)
            c.ordem = QStringLiteral(" Order by CodigoEmpregado");
        else
            c.ordem = QStringLiteral(" Order by Funcao");
    } else {
        c.ordem = porNome ? QStringLiteral(" Order by Nome") : QStringLiteral(" Order by CodigoEmpregado");
    }
    return c;
}

void CarregaEmpregados(db::Connection& c, ContextoConsole& ctx, const CondicaoEmpregados& cond,
                       const ParametrosConsole& p, qint64* quantidade) {
    const QString onde = QStringLiteral(" From dnvEmpregados Where CodigoEmpresa = ?") +
                         CondicaoNaoDispensado() + cond.sql;
    if (quantidade) {
        db::BulkStatement conta(c, QStringLiteral("Select count(*)") + onde);
        conta.bindInt(0, p.empresa);
        Liga(conta, cond.valores, 1);
        *quantidade = conta.next() ? conta.integer(0) : 0;
    }
    db::BulkStatement st(
        c, QStringLiteral("Select CodigoEmpregado, NumeroRegistro, NumeroChapa, Nome, DataAdmissao, "
                          "Funcao, EstruturaOrganizacional, SituacaoEmpregado, DataSaidaAfastamento, "
                          "DataRetornoAfastamento, RescisaoDataSaida, RescisaoCausa, CTPSNumero, "
                          "CTPSSerie, PISNumero, RemuneracaoFormaPagamento, HorarioDescanso, "
                          "EventoApontamento, EventoApontamento1, CPFNumero, BaseMensalHoras, "
                          "HorarioTrabalho, RegraApontamento") +
               onde + cond.ordem);
    st.bindInt(0, p.empresa);
    Liga(st, cond.valores, 1);
    ctx.mRsEmpregados.clear();
    while (st.next()) {
        EmpregadoConsole e;
        int i = 0;
        e.CodigoEmpregado = int(st.integer(i++));
        for (QString* t : {&e.NumeroRegistro, &e.NumeroChapa, &e.Nome, &e.DataAdmissao, &e.Funcao,
                           &e.EstruturaOrganizacional, &e.SituacaoEmpregado, &e.DataSaidaAfastamento,
                           &e.DataRetornoAfastamento, &e.RescisaoDataSaida, &e.RescisaoCausa,
                           &e.CTPSNumero, &e.CTPSSerie, &e.PISNumero, &e.RemuneracaoFormaPagamento,
                           &e.HorarioDescanso})
            *t = text::trimRight(st.text(i++));
        e.EventoApontamento = int(st.integer(i++));
        e.EventoApontamento1 = int(st.integer(i++));
        e.CPFNumero = text::trimRight(st.text(i++));
        e.BaseMensalHoras = st.cents(i++);
        e.HorarioTrabalho = int(st.integer(i++));
        e.RegraApontamento = int(st.integer(i++));
        ctx.mRsEmpregados.push_back(std::move(e));
    }
}

// ---- Hours-bank balance -------------------------------------------------------------------

struct SaldoBancoHoras::Impl {
    FluxoDoEmpregado fluxo;
};

SaldoBancoHoras::SaldoBancoHoras(db::Connection& c, int empresa, const QDate& inicio, const QDate& fim,
                                 const std::vector<int>& empregados)
    : m(new Impl{FluxoDoEmpregado(
          c,
          {.colunas = QStringLiteral("CodigoEmpregado, COALESCE(SUM(") + MinutosSql(QStringLiteral("HorasCredito")) +
                      QStringLiteral(" - ") + MinutosSql(QStringLiteral("HorasDebito")) + QStringLiteral("), 0)"),
           .tabela = QStringLiteral("dnvBancoHoras"),
           .condicoes = QStringLiteral("CodigoEmpresa = ? And (Data < ? Or (Data <= ? And Tipo = 'M'))"),
           .valores = {empresa, text::ymd(inicio), text::ymd(fim)},
           .agrupada = true},
          empregados)}) {}

SaldoBancoHoras::~SaldoBancoHoras() = default;

std::int64_t SaldoBancoHoras::saldo(int empregado) {
    std::int64_t s = 0;
    m->fluxo.le(empregado, [&](const db::BulkStatement& st) { s = st.integer(1); });
    return s;
}

// ---- Days worked --------------------------------------------------------------------------

int ContaDiasTrabalhados(std::span<const Apontamento> dias, const EmpregadoConsole& e,
                         const std::array<QString, 6>& justificativasPresenca) {
    QSet<int> presenca;
    for (const QString& t : justificativasPresenca) {
        const int n = InteiroInicial(t.left(4), Brancos::Iniciais);
        if (n > 0)
            presenca.insert(n);
    }
    int conta = 0;
    for (const Apontamento& d : dias) {
        if (!DentroDoContrato(d.DataApontamento, e.DataAdmissao, e.RescisaoDataSaida))
            continue;
        if (!text::trimBlanks(d.Apont[0].vista().left(2)).isEmpty())
            ++conta;
        else if (d.Justificativa > 0 && presenca.contains(d.Justificativa))
            ++conta;
    }
    return conta;
}

// ---- Activation ---------------------------------------------------------------------------

QString ItemEstrutura(const EstruturaConsole& e, int tamanhoEstrutura) {
    QString item = e.CodigoEstrutura;
    const int falta = tamanhoEstrutura - int(item.size());
    if (falta > 0)
        item += QString(2 * falta + 1, QLatin1Char(' '));
    return item + QLatin1Char('-') + e.Nome;
}

QStringList ItensEmpregados(db::Connection& c, const ParametrosConsole& p) {
    db::BulkStatement st(c, QStringLiteral("Select CodigoEmpregado, Nome From dnvEmpregados Where "
                                           "CodigoEmpresa = ?") +
                                CondicaoNaoDispensado() + p.filtroEstruturas.sql +
                                QStringLiteral(" Order by Nome"));
    st.bindInt(0, p.empresa);
    Liga(st, p.filtroEstruturas.valores, 1);
    QStringList itens;
    while (st.next())
        itens << FormataNumero(QVariant(st.integer(0)), QStringLiteral("######")) + QLatin1Char('-') +
                     text::trimRight(st.text(1));
    return itens;
}

PeriodoEmpresa AtivacaoConsole(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p) {
    const ModoConsole& m = *ctx.modo;
    PeriodoEmpresa periodo;
    ctx.conexao = &c;
    ctx.mSabadoComoSemana = ctx.mFolgaComoDomingo = false;
    ctx.mTamanhoEstrutura = 0;
    Legenda(ctx, L("Carregando tabela de Estrutura Organizacional"));

    db::Recordset empresa(c);
    empresa.open(QStringLiteral("Select Codigo, RazaoSocial, NumInscricao, EOTam1, EOTam2, EOTam3, "
                                "EOTam4, EOTam5, EOTam6, EODescricao1, EODescricao2, EODescricao3, "
                                "EODescricao4, EODescricao5, EODescricao6, Endereco, Numero, "
                                "Complemento, Municipio, Estado, AtividadeEconomica, "
                                "ApontamentoInicio, ApontamentoFim, EventoApontamento, "
                                "RegraApontamento from dnvEmpresas Where Codigo = ?"),
                 {p.empresa});
    if (empresa.eof()) {
        Mensagem(ctx, L("Empresa atual não cadastrada no Dunavel!"));
        ctx.mEventoApontamentoEmpresa = ctx.mRegraEmpresa = 0;
    } else {
        ctx.mRazaoSocial = text::padKeep(empresa.text(QStringLiteral("RazaoSocial")), 40);
        ctx.mNumInscricao = empresa.text(QStringLiteral("NumInscricao"));
        for (int n = 0; n < 6; ++n) {
            ctx.mEOTam[size_t(n)] = empresa.integer(QStringLiteral("EOTam%1").arg(n + 1));
            ctx.mEODescricao[size_t(n)] = empresa.text(QStringLiteral("EODescricao%1").arg(n + 1));
            if (!text::trimBlanks(ctx.mEODescricao[size_t(n)]).isEmpty())
                ctx.mTamanhoEstrutura += ctx.mEOTam[size_t(n)];
        }
        ctx.mEndereco = text::padKeep(text::trimBlanks(empresa.text(QStringLiteral("Endereco"))) + QLatin1Char(' ') +
                                          text::trimBlanks(empresa.text(QStringLiteral("Numero"))) + QLatin1Char(' ') +
                                          text::trimBlanks(empresa.text(QStringLiteral("Complemento"))),
                                      62);
        ctx.mMunicipio = text::padKeep(empresa.text(QStringLiteral("Municipio")), 30);
        ctx.mEstado = empresa.text(QStringLiteral("Estado"));
        ctx.mAtividadeEconomica = empresa.text(QStringLiteral("AtividadeEconomica"));
        ctx.mEventoApontamentoEmpresa = empresa.integer(QStringLiteral("EventoApontamento"));
        ctx.mRegraEmpresa = empresa.integer(QStringLiteral("RegraApontamento"));
        const auto data = [&](const char* coluna) {
            const QString t = text::trimBlanks(empresa.text(QString::fromLatin1(coluna)));
            return t.size() == 8 ? text::dateFromYmd(t) : QDate();
        };
        periodo = {data("ApontamentoInicio"), data("ApontamentoFim")};
    }
    empresa.close();

    if (m.temDados(DadosEstruturas)) {
        ctx.mRsEstruturas.clear();
        if (ctx.mTamanhoEstrutura > 0) {
            db::BulkStatement st(c, QStringLiteral("Select CodigoEstrutura, Nome, HorarioApontamento, "
                                                   "RegraApontamento, EventoApontamento From "
                                                   "dnvEstruturaOrganizacional Where CodigoEmpresa = ? "
                                                   "Order by CodigoEstrutura"));
            st.bindInt(0, p.empresa);
            while (st.next())
                ctx.mRsEstruturas.push_back({text::trimRight(st.text(0)), text::trimRight(st.text(1)),
                                             int(st.integer(2)), int(st.integer(3)), int(st.integer(4))});
            if (ctx.mRsEstruturas.empty())
                Mensagem(ctx, L("Não será possível cadastrar empregados, pois não foi encontrado nenhuma "
                                "Estrutura Organizacional cadastrada!"));
        } else {
            Mensagem(ctx, L("Não foi encontrado a definição da Estrutura Organizacional na tabela de "
                            "Empresas !"));
        }
    }
    if (m.temDados(DadosEventosApontamento)) {
        Legenda(ctx, L("Carregando tabela de Eventos de Apontamento"));
        ctx.mRsEventosApontamento.carrega(c);
        const auto& tabelas = ctx.mRsEventosApontamento.tabelas();
        if (tabelas.empty()) {
            ctx.mSabadoComoSemana = ctx.mFolgaComoDomingo = true;
        } else {
            const faixas::FlagsFaixas f = faixas::FlagsDaTabela(tabelas.front());
            ctx.mSabadoComoSemana = f.sabadoComoSemana;
            ctx.mFolgaComoDomingo = f.folgaComoDomingo;
        }
    }
    if (m.temDados(DadosRegras)) {
        Legenda(ctx, L("Carregando tabela de Regras de Apontamento"));
        ctx.mRsRegras.clear();
        db::BulkStatement st(c, QStringLiteral("Select CodigoRegra, CompensaAtrasoHEMes from "
                                               "dnvRegrasApontamento order by CodigoRegra"));
        while (st.next())
            ctx.mRsRegras.push_back({int(st.integer(0)), text::trimBlanks(st.text(1))});
        ctx.regrasCarregadas = true;
        if (ctx.mRsRegras.empty())
            ctx.mCompensaAtrasoHEMes = ctx.mCompensaAtrasoHEMesEmpresa = QStringLiteral("N");
        for (const RegraConsole& r : ctx.mRsRegras)
            if (r.CodigoRegra == ctx.mRegraEmpresa)
                ctx.mCompensaAtrasoHEMes = ctx.mCompensaAtrasoHEMesEmpresa = r.CompensaAtrasoHEMes;
    }
    if (m.temDados(DadosJustificativas)) {
        Legenda(ctx, L("Carregando tabela de Justificativas"));
        ctx.mRsJustificativas.clear();
        db::BulkStatement st(c, QStringLiteral("select CodigoJustificativa, Descricao from "
                                               "dnvJustificativas order by CodigoJustificativa"));
        while (st.next())
            ctx.mRsJustificativas.push_back({int(st.integer(0)), text::trimRight(st.text(1))});
    }
    if (m.codigo == '3' || m.codigo == '7')
        Legenda(ctx, L("Carregando tabela de Movimento Mensal..."));
    if (m.temDados(DadosEventos)) {
        ctx.mRsEventos.clear();
        db::BulkStatement st(c, QStringLiteral("Select Codigo, Descricao, Formula1Percentual, "
                                               "FormulaSempre from dnvEventos Order by Codigo"));
        while (st.next())
            ctx.mRsEventos.push_back({int(st.integer(0)), text::trimRight(st.text(1)), st.cents(2),
                                      text::trimBlanks(st.text(3))});
    }
    if (m.codigo == '3') {
        db::Recordset dominio(c);
        dominio.open(QStringLiteral("Select TipoProcessoDominio, CodigoEmpresaDominio from dnvEmpresas "
                                    "Where Codigo = ?"),
                     {p.empresa});
        if (dominio.eof()) {
            Mensagem(ctx, L("Empresa atual não cadastrada no Dunavel!"));
            ctx.mTipoProcessoDominio.clear();
            ctx.mCodigoEmpresaDominio.clear();
        } else {
            ctx.mTipoProcessoDominio = text::trimRight(dominio.text(QStringLiteral("TipoProcessoDominio")));
            ctx.mCodigoEmpresaDominio = text::trimRight(dominio.text(QStringLiteral("CodigoEmpresaDominio")));
        }
    }
    return periodo;
}

QString ChaveAuditoriaConsole(const ModoConsole& m, const OpcoesRunConsole& o, int empresa) {
    const QString e = QString::number(empresa);
    const auto d = [](const QDate& x) { return text::ymd(x); };
    switch (m.chave) {
    case ChaveAuditoria::Periodo: return e + '-' + d(o.dtpDataInicial) + '-' + d(o.dtpDataFinal);
    case ChaveAuditoria::DataCompara: return e + '-' + d(o.dtpDataComparaAcesso);
    case ChaveAuditoria::Acesso:
        return o.chkAcessoDiario ? e + '-' + d(o.dtpDataAcesso)
                                 : e + '-' + d(o.dtpDataInicioAcesso) + '-' + d(o.dtpDataFimAcesso);
    case ChaveAuditoria::Presenca:
        return e + '-' + d(o.dtpDiaPresencaInicial) + '-' + d(o.dtpDiaPresencaFinal);
    case ChaveAuditoria::DoGerador: break;
    }
    return {};
}

// ---- The run ------------------------------------------------------------------------------

namespace {

void CarregaHorarios(db::Connection& c, ContextoConsole& ctx) {
    ctx.mRsHorarios.clear();
    db::BulkStatement st(c, QStringLiteral("Select Codigo, Descricao, HorarioSeg, HorarioTer, HorarioQua, "
                                           "HorarioQui, HorarioSex, HorarioSab, HorarioDom from "
                                           "dnvHorarios Order by Codigo"));
    while (st.next()) {
        HorarioConsole h;
        h.Codigo = int(st.integer(0));
        h.Descricao = text::trimRight(st.text(1));
        for (int i = 0; i < 7; ++i)
            h.Horario[size_t(i)] = st.text(2 + i);
        ctx.mRsHorarios.push_back(std::move(h));
    }
}

// The run's employees' codes in the run's order, for the readers that follow it.
std::vector<int> CodigosDaExecucao(const ContextoConsole& ctx) {
    std::vector<int> codigos;
    codigos.reserve(ctx.mRsEmpregados.size());
    for (const EmpregadoConsole& e : ctx.mRsEmpregados)
        codigos.push_back(e.CodigoEmpregado);
    return codigos;
}


// The period's day rows of the run's employees, one employee at a time: the loop asks for
// each in its turn and the rows go into the context's one buffer (mRsApontamentos, reused
// from employee to employee), read by the day rows' own reader; the rows a body changed are
// written before the next employee's are read, so the period's rows are never held together.
class DiasDaExecucao {
public:
    DiasDaExecucao(db::Connection& c, const ContextoConsole& ctx, const ParametrosConsole& p, const QDate& de,
                   const QDate& ate, std::vector<apontamento::Coluna> colunas, bool bloqueia)
        : m_c(c),
          m_leitor(c, {p.empresa, de, ate, std::nullopt},
                   {.colunas = std::move(colunas), .bloqueia = bloqueia, .porEmpregado = true,
                    .partilhaTextos = true, .ordem = CodigosDaExecucao(ctx)}) {}

    void carrega(ContextoConsole& ctx, int empregado) {
        std::vector<Apontamento>& linhas = ctx.mRsApontamentos.linhas;
        linhas.clear();
        const Apontamento* naoLido = ctx.apontamentoNaoLido;
        m_leitor.carrega(empregado, [&linhas, naoLido]() -> Apontamento& {
            return naoLido ? linhas.emplace_back(*naoLido) : linhas.emplace_back();
        });
        ctx.mRsApontamentos.indexa([](const Apontamento& a) { return a.CodigoEmpregado; });
        ctx.apontamentosAlterados.assign(linhas.size(), 0);
        ctx.colunasAlteradas.reset();
    }

    // The employee's rows the body changed, with the columns it changed, in the run's
    // transaction.
    void grava(ContextoConsole& ctx) {
        if (ctx.colunasAlteradas.none())
            return;
        std::unique_ptr<apontamento::Gravador>& gravador = m_gravadores[ctx.colunasAlteradas.to_string()];
        if (!gravador) {
            std::vector<apontamento::Coluna> colunas;
            for (apontamento::Coluna col : apontamento::ColunasTabela())
                if (ctx.colunasAlteradas.test(size_t(col)))
                    colunas.push_back(col);
            gravador = std::make_unique<apontamento::Gravador>(m_c, colunas);
        }
        for (size_t i = 0; i < ctx.apontamentosAlterados.size(); ++i)
            if (ctx.apontamentosAlterados[i])
                gravador->grava(ctx.mRsApontamentos.linhas[i]);
        ctx.colunasAlteradas.reset();
    }

private:
    db::Connection& m_c;
    apontamento::Leitor m_leitor;
    // One writer for each set of columns the bodies changed (a body changes the same few).
    std::map<std::string, std::unique_ptr<apontamento::Gravador>> m_gravadores;
};

// A table's rows of one employee at a time into `destino`, from one selection for the run.
template <class T>
class LinhasDoEmpregado {
public:
    LinhasDoEmpregado(db::Connection& c, const FluxoDoEmpregado::Consulta& q, const std::vector<int>& empregados,
                      std::function<T(const db::BulkStatement&)> linha, PorEmpregado<T>& destino)
        : m_fluxo(c, q, empregados), m_linha(std::move(linha)), m_destino(destino) {
        m_destino.limpa();
    }
    void carrega(int empregado) {
        m_destino.linhas.clear();
        m_fluxo.le(empregado, [this](const db::BulkStatement& st) { m_destino.linhas.push_back(m_linha(st)); });
        m_destino.indexa([](const T& t) { return t.CodigoEmpregado; });
    }

private:
    FluxoDoEmpregado m_fluxo;
    std::function<T(const db::BulkStatement&)> m_linha;
    PorEmpregado<T>& m_destino;
};

// The hours-bank entries of one employee at a time up to the period's end: those before the
// period as one entry of their balance (what the statement opens with), the period's own as
// stored. Two selections for the run: each employee's count and sum before the period, and
// the period's entries.
class BancoDaExecucao {
public:
    BancoDaExecucao(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p)
        : m_anteriores(c,
                       {.colunas = QStringLiteral("CodigoEmpregado, count(*), COALESCE(SUM(") +
                                   MinutosSql(QStringLiteral("HorasCredito")) + QStringLiteral(" - ") +
                                   MinutosSql(QStringLiteral("HorasDebito")) + QStringLiteral("), 0)"),
                        .tabela = QStringLiteral("dnvBancoHoras"),
                        .condicoes = QStringLiteral("CodigoEmpresa = ? And Data < ?"),
                        .valores = {p.empresa, text::ymd(ctx.opcoes.dtpDataInicial)},
                        .agrupada = true},
                       CodigosDaExecucao(ctx)),
          m_periodo(c,
                    {.colunas = QStringLiteral("CodigoEmpregado, Data, Sequencia, Historico, HorasDebito, HorasCredito, "
                                               "Tipo"),
                     .tabela = QStringLiteral("dnvBancoHoras"),
                     .condicoes = QStringLiteral("CodigoEmpresa = ? And Data >= ? And Data <= ?"),
                     .valores = {p.empresa, text::ymd(ctx.opcoes.dtpDataInicial), text::ymd(ctx.opcoes.dtpDataFinal)},
                     .ordem = QStringLiteral("Data, Sequencia")},
                    CodigosDaExecucao(ctx),
                    [](const db::BulkStatement& st) {
                        return BancoHorasConsole{int(st.integer(0)), st.text(1), st.text(2),
                                                 text::trimRight(st.text(3)), st.cents(4), st.cents(5),
                                                 text::trimBlanks(st.text(6))};
                    },
                    ctx.mRsBancoHoras) {}

    void carrega(ContextoConsole& ctx, int empregado) {
        m_periodo.carrega(empregado);
        bool existem = false;
        std::int64_t saldo = 0;
        m_anteriores.le(empregado, [&](const db::BulkStatement& st) {
            existem = st.integer(1) > 0;
            saldo = st.integer(2);
        });
        if (!existem)
            return;
        BancoHorasConsole anterior;
        anterior.CodigoEmpregado = empregado;
        (saldo < 0 ? anterior.HorasDebito : anterior.HorasCredito) = Horas::deMinutos(saldo < 0 ? -saldo : saldo).centavos();
        auto& linhas = ctx.mRsBancoHoras.linhas;
        linhas.insert(linhas.begin(), anterior);
        ctx.mRsBancoHoras.indexa([](const BancoHorasConsole& b) { return b.CodigoEmpregado; });
    }

private:
    FluxoDoEmpregado m_anteriores;
    LinhasDoEmpregado<BancoHorasConsole> m_periodo;
};

// The access pairs of the run's dates and clock, an employee's at a time.
std::unique_ptr<LinhasDoEmpregado<ControleAcessoConsole>> AcessosDaExecucao(db::Connection& c, ContextoConsole& ctx,
                                                                            const ParametrosConsole& p) {
    OpcoesRunConsole& o = ctx.opcoes;
    QString condicoes = QStringLiteral("CodigoEmpresa = ?");
    QVariantList valores{p.empresa};
    if (ctx.modo->codigo == '0') {
        condicoes += QStringLiteral(" And DataAcesso = ?");
        valores << text::ymd(o.dtpDataComparaAcesso);
    } else if (o.chkAcessoDiario) {
        condicoes += QStringLiteral(" And DataAcesso = ?");
        valores << text::ymd(o.dtpDataAcesso);
    } else {
        condicoes += QStringLiteral(" And DataAcesso >= ? And DataAcesso <= ?");
        valores << text::ymd(o.dtpDataInicioAcesso) << text::ymd(o.dtpDataFimAcesso);
    }
    QString& relogio = ctx.modo->codigo == '0' ? o.txtRelogioComparaAcesso : o.txtRelogioAcesso;
    if (text::trimBlanks(relogio).isEmpty()) {
        relogio = QStringLiteral("  ");
    } else {
        condicoes += QStringLiteral(" And FuncaoRelogio = ?");
        valores << text::trimBlanks(relogio);
    }
    return std::make_unique<LinhasDoEmpregado<ControleAcessoConsole>>(
        c,
        FluxoDoEmpregado::Consulta{.colunas = QStringLiteral("CodigoEmpregado, DataAcesso, Sequencia, Entrada, Saida, "
                                                             "Tempo, FuncaoRelogio"),
                                   .tabela = QStringLiteral("dnvControleAcessos"),
                                   .condicoes = condicoes,
                                   .valores = valores,
                                   .ordem = QStringLiteral("DataAcesso, Sequencia")},
        CodigosDaExecucao(ctx),
        [](const db::BulkStatement& st) {
            return ControleAcessoConsole{int(st.integer(0)), st.text(1), st.text(2), st.text(3),
                                         st.text(4), st.cents(5), text::trimRight(st.text(6))};
        },
        ctx.mRsControleAcessos);
}

// The distinct schedules of an employee's day rows in the period (the fiscal time sheet), an
// employee's at a time.
std::unique_ptr<LinhasDoEmpregado<HorarioEmpregadoConsole>> HorariosDaExecucao(db::Connection& c,
                                                                               ContextoConsole& ctx,
                                                                               const ParametrosConsole& p) {
    const OpcoesRunConsole& o = ctx.opcoes;
    const QString horarios = QStringLiteral("Horario1, Horario2, Horario3, Horario4");
    return std::make_unique<LinhasDoEmpregado<HorarioEmpregadoConsole>>(
        c,
        FluxoDoEmpregado::Consulta{
            .colunas = QStringLiteral("CodigoEmpregado, ") + horarios,
            .tabela = QStringLiteral("dnvApontamentos"),
            .condicoes = QStringLiteral("CodigoEmpresa = ? And DataApontamento >= ? And DataApontamento <= ? And "
                                        "COALESCE(%1(Horario1,1,2), '  ') <> '  '")
                             .arg(gSqlSubstring.isEmpty() ? QStringLiteral("substr") : gSqlSubstring),
            .valores = {p.empresa, text::ymd(o.dtpDataInicial), text::ymd(o.dtpDataFinal)},
            .agrupada = true,
            .agrupa = horarios,
            .ordem = horarios},
        CodigosDaExecucao(ctx),
        [](const db::BulkStatement& st) {
            HorarioEmpregadoConsole h;
            h.CodigoEmpregado = int(st.integer(0));
            for (int i = 0; i < 4; ++i)
                h.Horario[size_t(i)] = st.text(1 + i);
            return h;
        },
        ctx.mRsHorariosEmpregado);
}

void CarregaMovimento(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p) {
    ctx.mRsMovimentoMensal.clear();
    db::BulkStatement st(c, QStringLiteral("Select CodigoEmpresa, CodigoEmpregado, CodigoEvento, Referencia, "
                                           "Valor, Alterado from dnvMovimentoMensal Where CodigoEmpresa = ? "
                                           "Order by CodigoEmpregado, CodigoEvento"));
    st.bindInt(0, p.empresa);
    while (st.next())
        ctx.mRsMovimentoMensal.push_back({int(st.integer(0)), int(st.integer(1)), int(st.integer(2)),
                                          st.cents(3), st.cents(4), text::trimBlanks(st.text(5))});
    ctx.esqueceIndiceMovimento();
}

} // namespace

// The loop's members of one employee (every mode).
void PreparaEmpregado(ContextoConsole& ctx) {
    const ModoConsole& m = *ctx.modo;
    const EmpregadoConsole& e = ctx.empregadoAtual();
    const bool etiqueta = (m.codigo == '1' || m.codigo == 'G') && ctx.opcoes.optRelEtiqueta;
    // The label's last line is the code's digits and the name ("10-ANA"), no leading blanks.
    const QString nome = etiqueta ? QString::number(e.CodigoEmpregado) + QLatin1Char('-') + e.Nome : e.Nome;
    ctx.mNomeEmpregado = text::padCut(nome, 40);
    ctx.mHorarioDescanso = text::padKeep(e.HorarioDescanso, 30);
    ctx.mFuncao = text::padKeep(e.Funcao, 30);
    ctx.mCompensaAtrasoHEMes = ctx.mCompensaAtrasoHEMesEmpresa;
    ctx.mHorarioSeg = QString(20, QLatin1Char(' '));
    if (m.temDados(DadosHorarios) && e.HorarioTrabalho > 0)
        for (const HorarioConsole& h : ctx.mRsHorarios)
            if (h.Codigo == e.HorarioTrabalho) {
                ctx.mHorarioSeg = h.HorarioSeg();
                break;
            }
    const auto regra = [&](int codigo) {
        if (!ctx.regrasCarregadas)
            return;
        if (ctx.mRsRegras.empty()) {
            ctx.mCompensaAtrasoHEMes = QStringLiteral("N");
            return;
        }
        for (const RegraConsole& r : ctx.mRsRegras)
            if (r.CodigoRegra == codigo)
                ctx.mCompensaAtrasoHEMes = r.CompensaAtrasoHEMes;
    };
    if (m.codigo != '4' && m.codigo != '8') {
        ctx.mCodigoEstrutura = text::trimBlanks(e.EstruturaOrganizacional);
        ctx.mDescricaoEstrutura = QString(41, QLatin1Char(' '));
        for (const EstruturaConsole& s : ctx.mRsEstruturas)
            if (s.CodigoEstrutura == ctx.mCodigoEstrutura) {
                ctx.mDescricaoEstrutura =
                    text::padCut(ctx.mCodigoEstrutura + QLatin1Char(' ') + text::trimBlanks(s.Nome), 41);
                if (s.RegraApontamento > 0)
                    regra(s.RegraApontamento);
                break;
            }
    }
    if (e.RegraApontamento > 0)
        regra(e.RegraApontamento);
}

namespace {

// The movement rows a run replaces. Mode "3" over the whole company replaces the company's
// movement; narrowed, the rows of its employees' keys in the layout's form (the register
// number under the Contimatic layouts, the code otherwise). Mode "7" its event's rows of its
// employees' codes.
struct SubstituicaoMovimento {
    bool empresaToda = false;
    QSet<int> chaves;
    int evento = 0;  // 0: every event
    bool contem(const MovimentoMensalConsole& mv) const {
        return empresaToda || (chaves.contains(mv.CodigoEmpregado) && (evento == 0 || mv.CodigoEvento == evento));
    }
};

SubstituicaoMovimento SubstituicaoDaExecucao(const ContextoConsole& ctx, bool restrita) {
    SubstituicaoMovimento s;
    const bool mensal = ctx.modo->codigo == '3';
    const relatorios::LayoutFolha layout = relatorios::LayoutDoTexto(ctx.opcoes.lstLayOutFolha);
    for (const EmpregadoConsole& e : ctx.mRsEmpregados)
        s.chaves.insert(mensal ? folha::ChaveEmpregadoFolha(layout, e.CodigoEmpregado, e.NumeroRegistro)
                               : e.CodigoEmpregado);
    s.chaves.remove(0);
    s.empresaToda = mensal && !restrita;
    if (!mensal) {
        s.evento = EventoPresenca(ctx.opcoes.lstEventoPresenca);
        if (s.evento <= 0)
            s.chaves.clear();  // no event posts nothing, and replaces nothing either
    }
    return s;
}

// What a narrowed mode "3" run tells after its file: whose movement it replaced.
QString AvisoSubstituicao(const ContextoConsole& ctx, bool restrita) {
    if (!restrita)
        return {};
    const qsizetype n = qsizetype(ctx.mRsEmpregados.size());
    return n == 1 ? QStringLiteral(" (movimento substituído para 1 empregado)")
                  : QStringLiteral(" (movimento substituído para %1 empregados)").arg(n);
}

// A narrowed run under a Contimatic layout: its keys must be no other employee's, or the rows
// it replaces would be theirs too.
QString ConflitosDeChave(db::Connection& c, const ContextoConsole& ctx, const ParametrosConsole& p) {
    const relatorios::LayoutFolha layout = relatorios::LayoutDoTexto(ctx.opcoes.lstLayOutFolha);
    if (layout != relatorios::LayoutFolha::Contimatic && layout != relatorios::LayoutFolha::Contimatic2)
        return {};
    std::vector<folha::EmpregadoChave> daExecucao, daEmpresa;
    for (const EmpregadoConsole& e : ctx.mRsEmpregados)
        daExecucao.push_back({e.CodigoEmpregado, e.NumeroRegistro});
    db::BulkStatement st(c, QStringLiteral("Select CodigoEmpregado, NumeroRegistro from dnvEmpregados "
                                           "Where CodigoEmpresa = ?"));
    st.bindInt(0, p.empresa);
    while (st.next())
        daEmpresa.push_back({int(st.integer(0)), text::trimRight(st.text(1))});
    return folha::ConfereChavesDaEmpresa(layout, daExecucao, daEmpresa);
}

// The replaced rows go (they were left out when the movement was loaded) and the run's own
// are written; the other rows the run changed are updated.
void GravaMovimento(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p,
                    const SubstituicaoMovimento& s) {
    if (s.empresaToda) {
        c.exec(QStringLiteral("Delete from dnvMovimentoMensal Where CodigoEmpresa = ?"), {p.empresa});
    } else {
        db::BulkStatement apaga(c, QStringLiteral("Delete from dnvMovimentoMensal Where CodigoEmpresa = ? "
                                                  "And CodigoEmpregado = ?") +
                                       (s.evento ? QStringLiteral(" And CodigoEvento = ?") : QString()));
        for (int e : std::as_const(s.chaves)) {
            apaga.bindInt(0, p.empresa);
            apaga.bindInt(1, e);
            if (s.evento)
                apaga.bindInt(2, s.evento);
            apaga.run();
        }
    }
    const auto removida = [](int empregado, int evento) {
        return db::ConcurrencyError(QStringLiteral("O movimento mensal do empregado %1, evento %2, foi removido por "
                                                   "outra estação.")
                                        .arg(empregado)
                                        .arg(evento));
    };
    // PostgreSQL: the new rows by COPY, the changed ones by one UPDATE ... FROM, as the other
    // runs write theirs: a statement a row would cost a round trip each.
    if (db::CopiaDisponivel(c)) {
        db::LinhasCopia novas, alteradas;
        for (const MovimentoMensalConsole& mv : ctx.mRsMovimentoMensal) {
            const bool insereLinha = mv.novo || s.contem(mv);
            if (!insereLinha && !mv.alterado)
                continue;
            db::LinhasCopia& l = insereLinha ? novas : alteradas;
            l.inteiro(p.empresa);
            l.inteiro(mv.CodigoEmpregado);
            l.inteiro(mv.CodigoEvento);
            l.centesimos(mv.Referencia);
            l.centesimos(mv.Valor);
            l.texto(mv.Alterado);
            l.fimLinha();
        }
        const QString tabela = QStringLiteral("dnvMovimentoMensal");
        const QStringList chave{QStringLiteral("CodigoEmpresa"), QStringLiteral("CodigoEmpregado"),
                                QStringLiteral("CodigoEvento")};
        const QStringList valores{QStringLiteral("Referencia"), QStringLiteral("Valor"), QStringLiteral("Alterado")};
        db::Copia(c, tabela, chave + valores, novas);
        QStringList semLinha;
        if (db::AtualizaPorCopia(c, tabela, chave, valores, alteradas, &semLinha) < alteradas.quantidade())
            throw removida(semLinha.value(1).toInt(), semLinha.value(2).toInt());
        return;
    }
    db::BulkStatement insere(c, QStringLiteral("Insert into dnvMovimentoMensal (CodigoEmpresa, CodigoEmpregado, "
                                               "CodigoEvento, Referencia, Valor, Alterado) Values (?, ?, ?, ?, ?, ?)"));
    db::BulkStatement altera(c, QStringLiteral("Update dnvMovimentoMensal Set Referencia = ?, Valor = ?, "
                                               "Alterado = ? Where CodigoEmpresa = ? And CodigoEmpregado = ? "
                                               "And CodigoEvento = ?"));
    for (const MovimentoMensalConsole& mv : ctx.mRsMovimentoMensal) {
        const bool insereLinha = mv.novo || s.contem(mv);
        if (insereLinha) {
            insere.bindInt(0, p.empresa);
            insere.bindInt(1, mv.CodigoEmpregado);
            insere.bindInt(2, mv.CodigoEvento);
            insere.bindCents(3, mv.Referencia);
            insere.bindCents(4, mv.Valor);
            insere.bindText(5, mv.Alterado);
            insere.run();
        } else if (mv.alterado) {
            altera.bindCents(0, mv.Referencia);
            altera.bindCents(1, mv.Valor);
            altera.bindText(2, mv.Alterado);
            altera.bindInt(3, p.empresa);
            altera.bindInt(4, mv.CodigoEmpregado);
            altera.bindInt(5, mv.CodigoEvento);
            if (altera.run() == 0)
                throw removida(mv.CodigoEmpregado, mv.CodigoEvento);
        }
    }
}

void GravaEtiquetas(db::Connection& c, ContextoConsole& ctx) {
    c.exec(QStringLiteral("Delete from dnvAuxiliarCartao"));
    QStringList colunas, marcas;
    for (const char* lado : {"_1", "_2"})
        for (int n = 1; n <= 6; ++n) {
            colunas << QStringLiteral("Linha%1").arg(n) + QLatin1String(lado);
            marcas << QStringLiteral("?");
        }
    db::BulkStatement insere(c, QStringLiteral("Insert into dnvAuxiliarCartao (") + colunas.join(QStringLiteral(", ")) +
                                    QStringLiteral(") Values (") + marcas.join(QStringLiteral(", ")) +
                                    QLatin1Char(')'));
    for (const relatorios::LinhaEtiquetas& e : ctx.mRsAuxiliarCartao) {
        for (int n = 0; n < 6; ++n) {
            insere.bindText(n, e.esquerda.linhas[size_t(n)]);
            insere.bindText(6 + n, e.direita.linhas[size_t(n)]);
        }
        insere.run();
    }
}

// Takes the label table for the run, refusing when another workstation holds it.
bool TravaEtiquetas(db::Connection& c) {
    if (c.engine() != db::Engine::PostgreSQL)
        return true;  // the transaction began without waiting holds SQLite's write lock
    try {
        c.exec(QStringLiteral("Lock table dnvAuxiliarCartao in exclusive mode nowait"));
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

} // namespace

relatorios::OpcoesSaida OpcoesDaSaida(const ModoConsole& m, const OpcoesRunConsole& o) {
    relatorios::OpcoesSaida s;
    s.modo = m.modo();
    s.visualisaAntes = o.chkVisualisaAntes;
    s.matricial = o.chkMatricial;
    s.paisagem = !o.OptRetrato;
    s.pdf = o.chkPDF;
    s.arquivo = o.optSaidaArquivo;
    s.nomeArquivo = text::trimBlanks(o.txtArquivo);
    s.extratoCompleto = m.codigo == 'B' && o.optRelCompleto;
    const bool cartao = m.codigo == '1' || m.codigo == 'G';
    s.etiqueta = cartao && o.optRelEtiqueta;
    const relatorios::ModeloEtiqueta modelo = relatorios::ModeloDoTexto(o.lstModeloEtiqueta);
    s.etiquetasEmFolha = s.etiqueta && relatorios::GeometriaDoModelo(modelo).has_value();
    s.papelCarta = s.etiqueta && modelo == relatorios::ModeloEtiqueta::Fantrel;
    return s;
}

namespace {

// The head of the tab-separated hours-bank summary on the raw output.
void CabecalhoResumoBancoHoras(ContextoConsole& ctx) {
    const OpcoesRunConsole& o = ctx.opcoes;
    relatorios::SaidaRelatorio& s = ctx.saida->saida();
    s.linha(ctx.mRazaoSocial);
    s.linha(QStringLiteral("CNPJ/CEI: ") + ctx.mNumInscricao);
    s.linha(QStringLiteral("RESUMO DO BANCO DE HORAS: ") + text::dmy(o.dtpDataInicial) + QStringLiteral(" A ") +
            text::dmy(o.dtpDataFinal));
    s.linha(QString());
    s.linha(QStringList{QStringLiteral("Codigo"), QStringLiteral("Chapa"), QStringLiteral("Nome"), QStringLiteral("Funcao"),
                        QStringLiteral("Estrutura"), QStringLiteral("Saldo Ant."), QStringLiteral("Creditos"),
                        QStringLiteral("Debitos"), QStringLiteral("S.Atual")}
                .join(QLatin1Char('\t')));
    s.linha(QString());
}

relatorios::FigurasResumo Figuras(qint64 horasBaseTrabalho, qint64 horasBaseDSR, qint64 atrasos, qint64 faltasDias,
                                  qint64 dsrDias, qint64 diasTrabalhados, qint64 adicNoturno, qint64 faltasHoras,
                                  qint64 dsrHoras, const QStringList& eventos, const QVector<std::int64_t>& minutos) {
    relatorios::FigurasResumo f;
    f.horasBaseTrabalho = horasBaseTrabalho;
    f.horasBaseDSR = horasBaseDSR;
    f.atrasos = atrasos;
    f.faltasDias = faltasDias;
    f.dsrDias = dsrDias;
    f.diasTrabalhados = diasTrabalhados;
    f.adicNoturno = adicNoturno;
    f.faltasHoras = faltasHoras;
    f.dsrHoras = dsrHoras;
    for (qsizetype i = 0; i < eventos.size() && i < minutos.size(); ++i)
        f.eventos.soma(eventos[i], minutos[i]);
    return f;
}

// The report totals of the mode after the loop, the listing's last group and the time-card
// summary's last group and general totals among them.
void ImprimeTotais(ContextoConsole& ctx, CorpoConsole& corpo) {
    const OpcoesRunConsole& o = ctx.opcoes;
    relatorios::OpcoesTotais opcoes;
    opcoes.modo = ctx.modo->modo();
    opcoes.matricial = o.chkMatricial && !o.chkVisualisaAntes;
    opcoes.resumos = o.optRelResumos;
    opcoes.ordemEstrutura = o.optOrdemEstrutura;
    opcoes.horasCompensadas = o.chkHorasCompensadas;
    relatorios::TotaisRelatorio t;
    t.horasExtras = ctx.modo->codigo == '2' || ctx.modo->codigo == '9' ? ctx.mHorasExtras : ctx.mTotHorasExtras;
    t.adicNoturno = ctx.modo->codigo == '2' ? ctx.mAdicNoturno : ctx.mTotAdicNoturno;
    t.faltas = ctx.modo->codigo == '2' ? ctx.mFaltas : ctx.mTotFaltasDias;
    t.atrasos = ctx.modo->codigo == '2' ? ctx.mAtrasos : ctx.mTotAtrasos;
    t.dsr = ctx.modo->codigo == '2' ? ctx.mDSR : ctx.mTotDSRDias;
    t.horasExtrasCompensadas = ctx.mHorasExtrasCompensadas;
    t.atrasosCompensados = ctx.mAtrasosCompensados;
    t.totPresentes = ctx.mTotPresentes;
    t.totFolgas = ctx.mTotFolgas;
    t.totFerias = ctx.mTotFerias;
    t.totAusentes = ctx.mTotAusentes;
    std::copy(ctx.mTotMotivo.begin(), ctx.mTotMotivo.end(), t.totMotivo.begin());
    t.totCreditosBH = ctx.mTotCreditosBH;
    t.totDebitosBH = ctx.mTotDebitosBH;
    t.totSaldoAtualBH = ctx.mTotSaldoAtualBH;
    relatorios::FigurasResumo grupo =
        Figuras(ctx.mGrpHorasBaseTrabalho, ctx.mGrpHorasBaseDSR, ctx.mGrpAtrasos, ctx.mGrpFaltasDias, ctx.mGrpDSRDias,
                ctx.mGrpDiasTrabalhados, ctx.mGrpAdicNoturno, ctx.mGrpFaltasHoras, ctx.mGrpDSRHoras, ctx.mGrpEventosHE,
                ctx.mGrpMinutosHE);
    const relatorios::FigurasResumo total =
        Figuras(ctx.mTotHorasBaseTrabalho, ctx.mTotHorasBaseDSR, ctx.mTotAtrasos, ctx.mTotFaltasDias, ctx.mTotDSRDias,
                ctx.mTotDiasTrabalhados, ctx.mTotAdicNoturno, ctx.mTotFaltasHoras, ctx.mTotDSRHoras, ctx.mTotEventosHE,
                ctx.mTotMinutosHE);
    relatorios::GanchosTotais ganchos;
    ganchos.imprimeTotaisListagem = [&] {
        corpo.ImprimeTotaisListagem(ctx);
        return true;
    };
    ganchos.grupoResumo = &grupo;
    ganchos.totalResumo = &total;
    relatorios::ImprimeTotaisRelatorio(ctx.saida->paginador(), opcoes, t, ganchos);
}

// What the operator reads of a failed run: a row held past the lock wait names the company
// and the table, as the import and the calculation say it. The server names the table only
// when the row's writer held it; behind another waiter for the same row it does not, and the
// table is the one the run was writing.
QString MensagemDeFalha(const db::DbError& erro, int empresa, const QString& tabelaEmGravacao) {
    if (erro.lockNotAvailable()) {
        const QString tabela = erro.lockedTable();
        return MensagemRegistroBloqueado(empresa, tabela.isEmpty() ? tabelaEmGravacao : tabela);
    }
    return erro.description;
}

// Follows the message of a payroll file that could not take its name after the run's rows
// were committed: the run stands, the file is to be generated again.
constexpr char kArquivoNaoColocado[] = "\n\nO movimento do período foi gravado; gere o arquivo novamente.";

// A run that ends before its close-out gives up the named file it was writing: the file
// keeps what it held.
struct SaidaSemFechamento {
    ContextoConsole& ctx;
    ~SaidaSemFechamento() {
        if (ctx.saida)
            ctx.saida->descarta();
    }
};

// The payroll file of mode "3" from the run's employees' movement rows: the Dominio records,
// or the records the movement's builder writes, under the temporary name of `pendente`,
// which takes the file's name once the run's rows are committed. The Dominio codes are stored
// with the run. The success is told after the commit (`sucesso`); a refusal at once.
bool ArquivoFolha(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p, MovimentoFolha& movimento,
                  const SubstituicaoMovimento& substituicao, std::vector<relatorios::FaltaDSRDia> faltas,
                  const QString& aviso, QString* sucesso, std::optional<relatorios::ArquivoProvisorio>& pendente) {
    const OpcoesRunConsole& o = ctx.opcoes;
    const relatorios::LayoutFolha layout = relatorios::LayoutDoTexto(o.lstLayOutFolha);
    // In the company's working folder, beside the legal files.
    ctx.mArquivoGerado = relatorios::NomeArquivoFolha(layout, ctx.ambiente.pastaTrabalho, p.empresa, o.dtpDataFinal);
    pendente.emplace(ctx.mArquivoGerado);
    const QString provisorio = pendente->caminho();
    QHash<int, const EmpregadoConsole*> empregados;
    for (const EmpregadoConsole& e : ctx.mRsEmpregados)
        empregados.insert(e.CodigoEmpregado, &e);
    std::vector<relatorios::MovimentoFolha> movimentos;
    for (const MovimentoMensalConsole& mv : ctx.mRsMovimentoMensal)
        if (substituicao.contem(mv))
            movimentos.push_back({mv.CodigoEmpregado, mv.CodigoEvento, mv.Referencia});
    std::stable_sort(movimentos.begin(), movimentos.end(), [](const auto& a, const auto& b) {
        return std::pair(a.empregado, a.evento) < std::pair(b.empregado, b.evento);
    });
    relatorios::ResultadoArquivoFolha r;
    if (layout == relatorios::LayoutFolha::Dominio) {
        c.exec(QStringLiteral("Update dnvEmpresas Set TipoProcessoDominio = ?, CodigoEmpresaDominio = ? "
                              "Where Codigo = ?"),
               {o.txtTipoProcesso, o.txtCodigoEmpresa, p.empresa});
        const auto tabela = [&](int empregado) {
            const EmpregadoConsole* e = empregados.value(empregado);
            return e ? ctx.tabelaEmVigor(*e) : ctx.mEventoApontamentoEmpresa;
        };
        // The loop kept them in its own order; the file takes them by code.
        std::stable_sort(faltas.begin(), faltas.end(),
                         [](const auto& a, const auto& b) { return a.empregado < b.empregado; });
        r = relatorios::GeraArquivoDominio(provisorio, {o.txtTipoProcesso, o.txtCodigoEmpresa, o.dtpDataFinal},
                                           movimentos, faltas,
                                           relatorios::EventoAtrasosDasTabelas(ctx.mRsEventosApontamento, tabela));
    } else {
        r = relatorios::GeraArquivoFolha(provisorio, movimentos,
                                         [&](text::ArquivoRegistros& arquivo, const relatorios::MovimentoFolha& m) {
                                             const MovimentoMensalConsole* linha = ctx.movimento(m.empregado, m.evento);
                                             return linha && movimento.ExportaMovimentoFolha(ctx, arquivo, *linha);
                                         });
    }
    if (r.ok) {
        *sucesso = relatorios::MensagemArquivoGerado(ctx.mArquivoGerado) + aviso;
        return true;
    }
    Mensagem(ctx, pendente->comDestino(r.mensagem) + (r.semMovimento ? aviso : QString()));
    pendente.reset();
    return r.semMovimento;
}

} // namespace

ResultadoConsole ExecutaConsole(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p) {
    const ModoConsole& m = *ctx.modo;
    OpcoesRunConsole& o = ctx.opcoes;
    ctx.conexao = &c;
    ctx.relatorio = {};
    ctx.mostraPrevia = false;

    if (m.tipoCorpo == Corpo::Gerador) {
        auto gerador = GeradorInstalado(m.modo());
        if (!gerador)
            return ResultadoConsole::Recusada;
        try {
            const GeracaoConsole g = gerador->Gera(ctx);
            if (g.tipo == GeracaoConsole::Recusada)
                return ResultadoConsole::Recusada;
            if (g.tipo == GeracaoConsole::Falhou)
                return ResultadoConsole::Falhou;
        } catch (const db::DbError& erro) {
            Mensagem(ctx, erro.description);
            return ResultadoConsole::Falhou;
        }
        ctx.relatorio.gravaAuditoria();
        return ResultadoConsole::Concluida;
    }
    auto corpo = CorpoInstalado(m.modo());
    auto movimento = MovimentoFolhaInstalado();
    if ((m.tipoCorpo == Corpo::PorEmpregado && !corpo) ||
        ((m.tipoCorpo == Corpo::DiasTrabalhados || m.codigo == '3') && !movimento))
        return ResultadoConsole::Recusada;

    // The run holds the confirm's refusals of its own: a caller that skips them writes nothing.
    if (const auto recusa = ChecaLayoutFolha(m, o)) {
        Mensagem(ctx, recusa->mensagem);
        return ResultadoConsole::Recusada;
    }

    ctx.mLinhasReserva = 0;
    if (m.codigo == '6')
        o.dtpDataFinal = o.dtpDataInicial;  // the questionnaire covers its one day
    // Only a label run takes the label table: a card or summary run leaves it to the
    // workstation that prints labels.
    const bool etiquetas = m.temDados(DadosEtiquetas) && o.optRelEtiqueta && ModeloDuasColunas(o.lstModeloEtiqueta);
    const bool escreve = Escreve(m) || etiquetas;
    ResultadoConsole resultado = ResultadoConsole::Concluida;
    QString arquivoGerado;  // the payroll file's message, once the rows are committed
    std::optional<relatorios::ArquivoProvisorio> pendente;
    const SaidaSemFechamento semFechamento{ctx};
    QString tabelaEmGravacao;  // the table the run is writing back, for a row held up

    try {
        // A run that writes holds its rows from the first read to the commit; a label run
        // holds the label table, and a second one is refused rather than mixed in.
        const MensagensAposTransacao mensagens(ctx);
        std::optional<db::Transaction> tx;
        if (escreve && etiquetas) {
            try {
                tx.emplace(c, db::Transaction::Lock::NoWait);
            } catch (const db::DbError&) {
                Mensagem(ctx, L(kEtiquetasEmUso));
                return ResultadoConsole::Recusada;
            }
            if (!TravaEtiquetas(c)) {
                Mensagem(ctx, L(kEtiquetasEmUso));
                return ResultadoConsole::Recusada;
            }
        } else if (escreve) {
            // On the server the run waits ESPERREG seconds for a row another workstation
            // holds, and is ended once it hangs OCIOSOEX minutes idle (the transaction's limits).
            tx.emplace(c);
        }
        // On PostgreSQL a run that writes nothing reads in a transaction of its own all the
        // same, so that its selections come through cursors in batches alongside the loop,
        // neither whole nor by a query per employee.
        std::optional<db::Transaction> leitura;
        if (!tx && c.engine() == db::Engine::PostgreSQL && !c.inTransaction())
            leitura.emplace(c, db::Transaction::Lock::Reading);

        Legenda(ctx, L("Carregando tabela de Empregados ..."));
        const CondicaoEmpregados cond = MontaCondicaoEmpregados(m, o, ctx.mTamanhoEstrutura, p);
        qint64 quantidade = 0;
        CarregaEmpregados(c, ctx, cond, p, &quantidade);
        if (ctx.mRsEmpregados.empty()) {
            Mensagem(ctx, L("Nenhum Empregado selecionado !"));
            return ResultadoConsole::SemEmpregado;
        }
        if (m.codigo == '3' && cond.restrita) {
            const QString conflito = ConflitosDeChave(c, ctx, p);
            if (!conflito.isEmpty()) {
                Mensagem(ctx, conflito);
                return ResultadoConsole::Recusada;
            }
        }
        const SubstituicaoMovimento substituicao = SubstituicaoDaExecucao(ctx, cond.restrita);

        if (m.temDados(DadosHorarios))
            CarregaHorarios(c, ctx);
        // The employees' rows are read in the loop, one employee's at a time.
        Legenda(ctx, L("Carregando tabela de Apontamentos ..."));
        std::optional<DiasDaExecucao> diasLidos;
        if (m.temDados(DadosApontamentos)) {
            const bool presenca = m.codigo == '7';
            // Only what the body reads: the days worked count the first punch and the excuse.
            const std::vector<apontamento::Coluna> colunas =
                presenca ? std::vector<apontamento::Coluna>{apontamento::ColApont01, apontamento::ColJustificativa}
                         : apontamento::EmOrdem(corpo->ColunasLidas(ctx));
            diasLidos.emplace(c, ctx, p, presenca ? o.dtpDiaPresencaInicial : o.dtpDataInicial,
                         presenca ? o.dtpDiaPresencaFinal : o.dtpDataFinal, colunas, m.codigo == '1' || m.codigo == '5');
        } else if (m.temDados(DadosPrimeiroApontamento)) {
            diasLidos.emplace(c, ctx, p, o.dtpDataComparaAcesso, o.dtpDataComparaAcesso,
                              apontamento::EmOrdem(corpo->ColunasLidas(ctx)), false);
        }
        std::optional<BancoDaExecucao> banco;
        if (m.temDados(DadosBancoHoras))
            banco.emplace(c, ctx, p);
        else if (m.temDados(DadosBancoHorasVazio))
            ctx.mRsBancoHoras.limpa();
        std::unique_ptr<LinhasDoEmpregado<ControleAcessoConsole>> acessos;
        if (m.temDados(DadosControleAcessos))
            acessos = AcessosDaExecucao(c, ctx, p);
        std::unique_ptr<LinhasDoEmpregado<HorarioEmpregadoConsole>> horarios;
        if (m.temDados(DadosHorariosEmpregado))
            horarios = HorariosDaExecucao(c, ctx, p);
        // The day rows' absences the Dominio file lists, kept as the loop passes.
        const bool faltasDominio = m.codigo == '3' && relatorios::LayoutDoTexto(o.lstLayOutFolha) ==
                                                          relatorios::LayoutFolha::Dominio;
        std::vector<relatorios::FaltaDSRDia> faltas;
        if (m.temDados(DadosMovimentoMensal)) {
            Legenda(ctx, L("Preparando arquivo de movimentos ..."));
            CarregaMovimento(c, ctx, p);
            // The rows the run replaces start again from nothing.
            std::erase_if(ctx.mRsMovimentoMensal,
                          [&](const MovimentoMensalConsole& mv) { return substituicao.contem(mv); });
        }
        if (m.codigo == '5')
            Legenda(ctx, L("Gerando Horários de Trabalho ..."));
        if (m.relatorio)
            Legenda(ctx, L("Preparando relatório ..."));

        ctx.zeraInicioExecucao();
        ctx.saida.reset();
        ctx.empresa = p.empresa;
        if (m.relatorio) {
            ctx.saida = std::make_unique<relatorios::SaidaConsole>(OpcoesDaSaida(m, o), ctx.abreAlvoRapido,
                                                                   ctx.impressora);
            if (!ctx.saida->inicia()) {
                Mensagem(ctx, ctx.saida->erro());
                return ResultadoConsole::Falhou;
            }
            ctx.mLinhasPagina = ctx.saida->pagina().linhas;
            ctx.mLinhasPaginaPDF = ctx.saida->pagina().linhasPdf;
            if (m.codigo == 'B' && o.optRelResumos && o.chkMatricial && !o.chkVisualisaAntes)
                CabecalhoResumoBancoHoras(ctx);
        }
        if ((m.codigo == '1' || m.codigo == 'G') && o.optRelEtiqueta &&
            o.lstModeloEtiqueta != L("8) FANTREL")) {
            // The labels written one by one have no header: page 1 starts at the first
            // character, so that the close-out prints it (a raw run has no page table).
            if (ctx.saida && !(o.chkMatricial && !o.chkVisualisaAntes))
                ctx.saida->paginador().novaPagina();
            ctx.mPagina = 1;
        }

        const qint64 total = std::max<qint64>(quantidade, 1);
        // The card's opening balance. The statement works its own out of the movements it
        // reads (BancoDaExecucao): a second walk of every stored year would go unread.
        std::optional<SaldoBancoHoras> saldo;
        if (m.codigo == '1')
            saldo.emplace(c, p.empresa, o.dtpDataInicial, o.dtpDataFinal, CodigosDaExecucao(ctx));
        qint64 contador = 0;
        for (ctx.empregado = 0; ctx.empregado < qsizetype(ctx.mRsEmpregados.size()); ++ctx.empregado) {
            ++contador;
            if (ctx.execucao && total >= contador)
                ctx.execucao->progresso(contador, total);
            PreparaEmpregado(ctx);
            const EmpregadoConsole& e = ctx.empregadoAtual();
            if (diasLidos)
                diasLidos->carrega(ctx, e.CodigoEmpregado);
            if (banco)
                banco->carrega(ctx, e.CodigoEmpregado);
            if (acessos)
                acessos->carrega(e.CodigoEmpregado);
            if (horarios)
                horarios->carrega(e.CodigoEmpregado);
            if (m.codigo == '1' || m.codigo == 'G' || m.codigo == 'B')
                ctx.mSaldoAnteriorBH = saldo ? saldo->saldo(e.CodigoEmpregado) : 0;
            if (m.tipoCorpo == Corpo::DiasTrabalhados) {
                const auto dias = ctx.mRsApontamentos.de(e.CodigoEmpregado);
                if (dias.empty())
                    continue;
                ctx.mHorasTrabalhadas = ContaDiasTrabalhados(dias, e, o.txtJustificativaPresenca);
                if (ctx.mHorasTrabalhadas > 0) {
                    ctx.mCodigoEvento = EventoPresenca(o.lstEventoPresenca);
                    ctx.mReferencia = ctx.mHorasTrabalhadas * 100;
                    movimento->GravaMovimentoMensal(ctx);
                }
                continue;
            }
            corpo->Executa(ctx);
            // The rows a body changed go in the run's transaction; mode "G" splits in memory only.
            if (diasLidos && tx && m.codigo != 'G') {
                tabelaEmGravacao = QStringLiteral("dnvApontamentos");
                diasLidos->grava(ctx);
                tabelaEmGravacao.clear();
            }
            if (faltasDominio) {
                const std::vector<relatorios::FaltaDSRDia> f = relatorios::FaltasDSR(ctx.mRsApontamentos.linhas);
                faltas.insert(faltas.end(), f.begin(), f.end());
            }
        }
        ctx.empregado = qsizetype(ctx.mRsEmpregados.size()) - 1;

        if (ctx.saida)
            ImprimeTotais(ctx, *corpo);
        if (etiquetas) {
            // The row in hand is stored whatever it holds.
            relatorios::LinhaEtiquetas linha;
            for (int n = 0; n < 6; ++n) {
                linha.esquerda.linhas[size_t(n)] = ctx.mEtiquetaLinha[size_t(n)][0];
                linha.direita.linhas[size_t(n)] = ctx.mEtiquetaLinha[size_t(n)][1];
            }
            ctx.mRsAuxiliarCartao.push_back(linha);
            if (o.lstModeloEtiqueta == L("8) FANTREL") && ctx.saida)
                relatorios::ImprimeEtiquetasTexto(ctx.saida->paginador(), ctx.mRsAuxiliarCartao);
        }

        // The payroll file is written whole under a temporary name and takes its own once the
        // rows are committed; a file refused leaves the rows as they were.
        if (m.codigo == '3' && !ArquivoFolha(c, ctx, p, *movimento, substituicao, std::move(faltas),
                                             AvisoSubstituicao(ctx, cond.restrita), &arquivoGerado, pendente))
            return ResultadoConsole::Falhou;

        // The named file is written whole and on the disk before the commit: one that
        // cannot be (a full disk) fails the run with nothing committed.
        if (ctx.saida && !ctx.saida->gravaArquivo()) {
            Mensagem(ctx, ctx.saida->erro());
            return ResultadoConsole::Falhou;
        }
        if (tx) {
            tabelaEmGravacao = QStringLiteral("dnvMovimentoMensal");
            if (m.temDados(DadosMovimentoMensal))
                GravaMovimento(c, ctx, p, substituicao);
            tabelaEmGravacao = QStringLiteral("dnvAuxiliarCartao");
            if (etiquetas)
                GravaEtiquetas(c, ctx);
            tabelaEmGravacao.clear();
            tx->commit();
        }
        // The rows and the audit stand: a file that cannot take its name now is told, and
        // the run is not reported as failed.
        QString erro;
        if (pendente && !pendente->coloca(&erro)) {
            arquivoGerado.clear();
            Mensagem(ctx, erro + L(kArquivoNaoColocado));
        }
    } catch (const folha::RecusaMovimento& recusa) {
        // The movement refused its data (keys, tables, a record that does not fit): rolled
        // back, nothing written.
        Mensagem(ctx, recusa.description);
        return ResultadoConsole::Recusada;
    } catch (const db::DbError& erro) {
        Mensagem(ctx, MensagemDeFalha(erro, p.empresa, tabelaEmGravacao));
        return ResultadoConsole::Falhou;
    }

    ctx.relatorio.auditoria.push_back({QString::fromLatin1(m.acaoAuditoria),
                                       ChaveAuditoriaConsole(m, o, p.empresa)});
    ctx.relatorio.gravaAuditoria();
    if (!arquivoGerado.isEmpty())
        Mensagem(ctx, arquivoGerado);

    // The close-out, after the commit: the sheet labels' report, the output's last page,
    // the named file, or the preview.
    if (etiquetas && ctx.relatorioEtiquetas)
        if (auto g = relatorios::GeometriaDoModelo(relatorios::ModeloDoTexto(o.lstModeloEtiqueta)))
            ctx.relatorioEtiquetas->mostra(*g, ctx.mRsAuxiliarCartao);
    if (ctx.saida) {
        const relatorios::FimSaida fim = ctx.saida->termina();
        if (!fim.ok) {
            Mensagem(ctx, fim.erro);
            return ResultadoConsole::Falhou;
        }
        ctx.mostraPrevia = fim.mostraPrevia;
        ctx.mPagina = ctx.saida->paginador().pagina();
    }
    return resultado;
}

} // namespace console
