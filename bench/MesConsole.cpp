#include "MesConsole.h"
#include "core/EventosApontamento.h"
#include "database/DataModel.h"
#include "database/EstruturaBD.h"
#include "platform/db/Dialect.h"
#include "reports/ExecucaoConsole.h"
#include "reports/SaidaRelatorio.h"
#include <QCoreApplication>

namespace mesconsole {

QString DiaSemana(const QDate& d) {
    static const char* const semana[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};
    return QString::fromLatin1(semana[d.dayOfWeek() % 7]);
}

void CriaBanco(db::Connection& c) {
    CriaBancoNovo(c);
    VerificaEstruturaBD(c);
    modelo::registraChaves();
}

void InsereEventos(db::Connection& c, QStringList colunas, QVariantList valores) {
    colunas.prepend(QStringLiteral("CriterioHE"));
    colunas.prepend(QStringLiteral("Descricao"));
    colunas.prepend(QStringLiteral("Codigo"));
    valores.prepend(QStringLiteral("D"));
    valores.prepend(QStringLiteral("DIARIA"));
    valores.prepend(1);
    static const int limites[] = {200, 200, 400, 0, 0, 1000};
    for (int d = 0; d < 5; ++d)
        for (int n = 0; n < 6; ++n) {
            const QString s = QLatin1String(kSufixosFaixas[size_t(d)]) + QString::number(n + 1);
            colunas << QStringLiteral("HE") + QLatin1String(kSufixosFaixas[size_t(d)]) + QStringLiteral("Lim") +
                           QString::number(n + 1)
                    << QStringLiteral("EvHE") + s;
            valores << double(limites[n]) / 100.0 << 100 * (d + 1) + n + 1;
        }
    QStringList marcas;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        marcas << QStringLiteral("?");
    c.exec(QStringLiteral("Insert into dnvEventosApontamento (") + colunas.join(',') + QStringLiteral(") values (") +
               marcas.join(',') + ')',
           valores);
}

EsquemaPostgres::EsquemaPostgres(const QString& prefixo, const std::function<void(db::Connection&)>& gera) {
    const QString conninfo = QString::fromLocal8Bit(qgetenv("TAVRINO_BENCH_PG"));
    if (conninfo.isEmpty()) return;
    m_c.openConnectionString(conninfo);
    m_esquema = QStringLiteral("%1_%2").arg(prefixo).arg(QCoreApplication::applicationPid());
    m_c.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(m_esquema));
    m_c.exec(QStringLiteral("CREATE SCHEMA %1").arg(m_esquema));
    m_c.setSearchPath(m_esquema);
    gera(m_c);
    m_pronto = true;
}

void EsquemaPostgres::fecha() {
    if (!m_pronto) return;
    m_pronto = false;
    m_c.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_esquema));
    m_c.close();
}

QString GeraBanco(const QString& caminho, const std::function<void(db::Connection&)>& gera) {
    db::Connection c;
    c.openSqlite(caminho);
    gera(c);
    c.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return caminho;
}

bool RodaConsole(db::Connection& c, QChar modo, const std::function<void(ContextoConsole&)>& ajusta) {
    const db::DialectWords w = db::dialectWords(c.engine(), QString());
    console::ParametrosConsole p;
    p.empresa = 1;
    p.sqlSubstring = w.substring;
    p.sqlSemRescisao = w.semRescisao;
    p.ordemEmpregados = QStringLiteral("C");
    ContextoConsole ctx;
    ctx.modo = console::ModoConsole::porCodigo(modo);
    console::AtivacaoConsole(c, ctx, p);
    ctx.opcoes.dtpDataInicial = kInicio;
    ctx.opcoes.dtpDataFinal = kInicio.addDays(kDias - 1);
    ctx.opcoes.lstCodigoInicial = QString::fromUtf8(console::kPrimeiroEmpregado);
    ctx.opcoes.lstCodigoFinal = QString::fromUtf8(console::kUltimoEmpregado);
    ctx.opcoes.lstEstruturaOrganizacional = QString::fromUtf8(console::kTodasEstruturas);
    ajusta(ctx);
    return console::ExecutaConsole(c, ctx, p) == console::ResultadoConsole::Concluida;
}

void MatricialEmArquivo(ContextoConsole& ctx, const QString& saida) {
    ctx.opcoes.chkMatricial = true;
    ctx.opcoes.chkVisualisaAntes = false;
    ctx.abreAlvoRapido = [saida](QString* erro) -> std::unique_ptr<relatorios::DestinoBytes> {
        auto d = std::make_unique<relatorios::DestinoArquivo>(saida);
        if (!d->abre()) {
            *erro = d->erro();
            return nullptr;
        }
        return d;
    };
}

} // namespace mesconsole
