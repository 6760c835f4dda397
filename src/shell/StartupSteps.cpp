/*
 * Takes the program from its settings to an open database whose structure has been checked. The
 * steps share their results through global variables: the settings step fills them, the connection
 * step reads them to open gConexao, and the dialect, structure and audit steps then work on that
 * connection, so their order in IniciaConexaoEBanco matters. A refused settings file comes back as
 * a text, while failures of the later steps travel as exceptions to the single catch there. Either
 * way the message is shown and false is returned.
 */
#include "core/Configuracao.h"
#include "FrmVerificaEstrutura.h"
#include "core/Globals.h"
#include "Startup.h"
#include "database/DataModel.h"
#include "database/EstruturaBD.h"
#include "frmSplashPonto.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/print/PrinterList.h"
#include "tools/ComandosSQL.h"
#include "platform/ui/Dialogs.h"
#include <QCoreApplication>
#include <QDir>

QString PastaPrograma() { return QCoreApplication::applicationDirPath(); }

void MostraSplash() {
    frmSplashPonto splash;
    splash.exec();
}

// The globals are filled before the refusal is looked at, so a refused file also leaves them set,
// from what the loader returned.
bool IniciaConfiguracao(const QString& pastaPrograma, QString* erro) {
    QString recusa;
    const Configuracao c = CarregaConfiguracao(pastaPrograma, &recusa);
    gServidor = c.servidor;
    gTipoHora = c.tipoHora;
    gSenhaSQL = c.senhaSQL;
    gUsuarioSQL = c.usuarioSQL;
    gUsuarioLeitura = c.usuarioLeitura;
    gSenhaLeitura = c.senhaLeitura;
    ferramentas::gLimiteConsultaSQL = c.limiteConsulta;
    gTipoAcesso = c.tipoAcesso;
    gTipoImpressora = c.tipoImpressora;
    gOrdemEmpregados = c.ordemEmpregados;
    gBancoDados = c.bancoDados;
    gStringConexao = c.stringConexao;
    gEspecial = Variante::de(c.especial);
    gTipoRelogio = c.tipoRelogio;
    gIdEmpregadoPadrao = c.idEmpregadoPadrao;
    gUsuarioManutencao = c.usuarioManutencao;
    gSenhaManutencaoHash = c.senhaManutencaoHash;
    gRaizInscricao = c.raizInscricao.trimmed();
    // These three limits are set on the class, not on gConexao, and come before AbreConexao in the
    // start-up.
    db::Connection::setLockWait(c.esperaBloqueio);
    db::Connection::setIdleTransactionLimit(c.limiteOcioso);
    db::Connection::setRowLockWait(c.esperaRegistro);
    gPastaTrabalho = pastaPrograma;
    gPastaPadrao.clear();
    // Written on success too, as an empty text; the return value rests on the same test.
    if (erro)
        *erro = recusa;
    return recusa.isEmpty();
}

void TomaSeparadorDecimal() {
    // Numbers are read and shown in the Brazilian form whatever the machine's locale: on an
    // English install the locale's point would turn a typed "1,1429" into 11429.
    gSeparadorDecimal = QStringLiteral(",");
}

void AbreConexao(const QString& pastaPrograma) {
    // The words are compared exactly, case included: "odbc" falls through to the next tests, and
    // "(Local)" would be taken for the name of a PostgreSQL server.
    if (gTipoAcesso == QLatin1String("ODBC"))
        gConexao.openOdbc(QStringLiteral("Tavrino"), gUsuarioSQL, gSenhaSQL);
    else if (!gStringConexao.trimmed().isEmpty())
        gConexao.openConnectionString(gStringConexao, gUsuarioSQL, gSenhaSQL);
    else if (gServidor == QLatin1String("(local)"))
        gConexao.openSqlite(QDir(pastaPrograma).filePath(QStringLiteral("Tavrino.db")));
    else
        gConexao.openPostgres(gServidor, QStringLiteral("tavrino"), gUsuarioSQL, gSenhaSQL);
}

void EscolheImpressoraTexto() {
    const QString nome = print::textPrinter(print::PrinterList::current().printers());
    // Without such a printer, both the current printer and gImpressoraTexto keep the values they
    // had.
    if (nome.isEmpty())
        return;
    print::setCurrentPrinterName(nome);
    gImpressoraTexto = nome;
}

void EscolheDialeto() {
    // Reads the engine from gConexao, so it runs after AbreConexao.
    const db::DialectWords w = db::dialectWords(gConexao.engine(), gBancoDados);
    gSqlSemRescisao = w.semRescisao;
    gSqlSubstring = w.substring;
    gSqlContagem = w.contagem;
}

void ExecutaVerificacaoEstrutura() {
    FrmVerificaEstrutura janela;
    janela.show();
    // The check runs on this same thread and the event loop does not turn meanwhile, so the window
    // is painted at once.
    janela.repaint();
    const ResultadoVerificacao r =
        VerificaEstruturaBD(gConexao, [&janela](const QString& texto) { janela.MostraTabela(texto); });
    for (const QString& aviso : r.avisos) ui::MsgBox(aviso, QStringLiteral("Tavrino"));
}

void PreparaEstruturaBanco() {
    // Built hidden: it appears only if PreparaBanco calls the last callback. It must outlive that
    // call, since both callbacks hold it by reference.
    FrmVerificaEstrutura janela;
    const ResultadoVerificacao r = PreparaBanco(
        gConexao, [&janela](const QString& texto) { janela.MostraTabela(texto); },
        gBancoDados == QLatin1String("SQL"), [&janela] {
            janela.show();
            janela.repaint();
        });
    for (const QString& aviso : r.avisos) ui::MsgBox(aviso, QStringLiteral("Tavrino"));
}

void AbreLog() {
    gRsLog.open(gConexao, QStringLiteral("Select * from dnvLOG where Usuario = ?"),
                {QStringLiteral("-1")});
}

QString TextoErroBanco(const db::DbError& erro) {
    // The description goes in last, so a "%1" inside the database's own text stays as it is.
    return QStringLiteral("Erro %1 - %2").arg(erro.number).arg(erro.description);
}

void MostraErroBanco(const db::DbError& erro) {
    ui::MsgBox(TextoErroBanco(erro), QStringLiteral("Tavrino"));
}

QString TextoErro(const std::exception& erro) {
    // The object's real type decides, so a DbError caught as a plain std::exception still shows
    // its number.
    if (const auto* banco = dynamic_cast<const db::DbError*>(&erro))
        return TextoErroBanco(*banco);
    return QStringLiteral("Erro inesperado - %1").arg(QString::fromLocal8Bit(erro.what()));
}

void MostraErro(const std::exception& erro) {
    ui::MsgBox(TextoErro(erro), QStringLiteral("Tavrino"));
}

bool IniciaConexaoEBanco(const QString& pastaPrograma) {
    // Writes through every selection go by each table's logical key.
    modelo::registraChaves();
    QString recusa;
    if (!IniciaConfiguracao(pastaPrograma, &recusa)) {
        // Running on the defaults would open another database than the one configured.
        ui::MsgBox(recusa, QStringLiteral("Tavrino"));
        return false;
    }
    TomaSeparadorDecimal();
    try {
        AbreConexao(pastaPrograma);
        EscolheImpressoraTexto();
        EscolheDialeto();
        PreparaEstruturaBanco();
        AbreLog();
    } catch (const std::exception& erro) {
        MostraErro(erro);
        return false;
    }
    return true;
}

void ReiniciaEstado() {
    ResetVariaveisGlobais();
    print::setCurrentPrinterName({});
}
