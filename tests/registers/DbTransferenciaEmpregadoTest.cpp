// The transfer of an employee between companies: its lists, every refusal at "Confirma",
// the two writes as one, the audit, and the window through its menu entry.
#include "CadastroTeste.h"
#include "core/Auditoria.h"
#include "core/ListasPermitidas.h"
#include "core/Relogio.h"
#include "platform/ui/DataOpcional.h"
#include "registers/FrmTransferenciaApontamento.h"
#include "registers/TransferenciaEmpregado.h"
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>

namespace {

// Columns compared between the origin and the new row. DataAdmissao, DispensaPonto and
// EventoApontamento1 are absent because they follow other rules and are checked one by one.
const char* const kCopiadas[] = {
    "Nome", "NumeroRegistro", "NumeroChapa", "DataNascimento", "Sexo", "Endereco", "Numero",
    "Complemento", "Bairro", "CEP", "Municipio", "Estado", "Fone", "Celular", "Cargo", "Funcao",
    "EstruturaOrganizacional", "BaseMensalHoras", "HorasSemanais", "SituacaoEmpregado",
    "DataSaidaAfastamento", "DataRetornoAfastamento", "RescisaoDataAvisoPrevio",
    "RescisaoDataSaida", "RescisaoCausa", "RescisaoObservacoes", "CPFNumero", "RGNumero",
    "CTPSNumero", "CTPSSerie", "PISNumero", "RemuneracaoFormaPagamento", "LocalTrabalho",
    "HorarioTrabalho", "JornadaTrabalho", "HorarioDescanso", "DescansoSemanalRemunerado",
    "RegraApontamento", "EventoApontamento", "HorarioApontamento1", "HorarioApontamento2",
    "HorarioApontamento3", "HorarioApontamento4", "HorarioApontamento5", "HorarioApontamento6",
    "AutorizacaoHE"};

// Seeds three companies and four employees, each with a part: 45 in company 3 can be transferred,
// 46 has already left, 47 is active in another structure, and 121 occupies a code in company 7.
class DbTransferencia : public DbCadastroBase {
protected:
    // The order matters: the base prepares the database, the structure check adds columns, and
    // only then can the inserts name them.
    void SetUp() override {
        DbCadastroBase::SetUp();
        VerificaEstruturaBD(gConexao);  // the program's own columns, AutorizacaoHE among them
        // Holds the date still, so that the dates the window proposes do not depend on the day of
        // the run.
        m_relogio = std::make_unique<testdb::RelogioFixo>();
        AtribuiCodigosAuditoria("FrmTransferenciaApontamento");
        for (const auto& [codigo, nome] : {std::pair{3, "Tres"}, {7, "Sete"}, {9, "Nove"}})
            gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial) values (?, ?)", {codigo, nome});
        // A transfer records cause 31 on the origin, and both the transfer and the window refuse
        // to go on when this row is absent.
        gConexao.exec("Insert into dnvCausaRescisao (Codigo, Descricao) values ('31', 'Transferencia')");
        // Employee 45: a value in each copied column; the exemption mark set, to show it stays.
        gConexao.exec(
            "Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, NumeroRegistro, "
            "NumeroChapa, DataNascimento, Sexo, Endereco, Numero, Complemento, Bairro, CEP, "
            "Municipio, Estado, Fone, Celular, DataAdmissao, Cargo, Funcao, EstruturaOrganizacional, "
            "BaseMensalHoras, HorasSemanais, SituacaoEmpregado, DataSaidaAfastamento, "
            "DataRetornoAfastamento, RescisaoDataAvisoPrevio, RescisaoDataSaida, RescisaoCausa, "
            "RescisaoObservacoes, CPFNumero, RGNumero, CTPSNumero, CTPSSerie, PISNumero, "
            "RemuneracaoFormaPagamento, LocalTrabalho, HorarioTrabalho, JornadaTrabalho, "
            "HorarioDescanso, DescansoSemanalRemunerado, RegraApontamento, EventoApontamento, "
            "HorarioApontamento1, HorarioApontamento2, HorarioApontamento3, HorarioApontamento4, "
            "HorarioApontamento6, HorarioApontamento5, AutorizacaoHE, DispensaPonto, "
            "EventoApontamento1) values (3, 45, 'Maria Silva', 45, 450, '19800215', 'F', 'Rua A', "
            "'10', 'Ap 1', 'Centro', '13010-000', 'Campinas', 'SP', '19-3333.4444', "
            "'19-9999.8888', '20000101', 12, 'Vendedora', '010101', 220.5, 44, '01', '20080101', "
            "'20080110', '19991231', '', '', 'Obs', '11144477735', '123456', '1234567', '001', "
            "'12345678901', '1', 'Matriz', 5, '08 as 17', '12 as 13', 'Domingo', 3, 2, 1, 2, 3, "
            "4, 6, 5, 'SSSSSSSSSS', 'S', 8)");
        // The leaving date makes 46 inactive: it is missing from the active list and cannot be
        // transferred.
        gConexao.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, "
                      "EstruturaOrganizacional, RescisaoDataSaida) values (3, 46, 'Dispensado', "
                      "'010101', '20081231')");
        // An empty leaving date counts as active. The structure 020101 lets the filter tests
        // separate this employee from 45, and DispensaPonto is not given, which serves the NULL
        // case.
        gConexao.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, "
                      "EstruturaOrganizacional, RescisaoDataSaida) values (3, 47, 'Outra Area', "
                      "'020101', '')");
        // Makes code 121 taken in company 7, for the duplicate refusal.
        gConexao.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, "
                      "EstruturaOrganizacional) values (7, 121, 'Ja Na Sete', '010101')");
    }
    // Undoes SetUp in reverse: the clock goes before the base is taken down.
    void TearDown() override {
        m_relogio.reset();
        DbCadastroBase::TearDown();
    }
    // A request that succeeds as it stands, so a test can change one entry and attribute the
    // result to it. The origin and company texts have the form the lists show, a padded code and a
    // name; the new code is typed bare. dataAviso stays unset, which means the notice date is not
    // ticked.
    static PedidoTransferencia Pedido() {
        PedidoTransferencia p;
        p.empresaOrigem = "   3 - Tres";
        p.empregadoOrigem = "    45 - Maria Silva";
        p.empresaDestino = "   7 - Sete";
        p.empregadoDestino = "120";
        p.dataRescisao = QDate(2009, 3, 31);
        p.dataAdmissao = QDate(2009, 4, 1);
        return p;
    }
    // Every column of every employee row, to show that nothing changed.
    static QStringList Empregados() {
        // One string per row, in key order, so that two snapshots can be compared directly
        // whatever order the database returns rows in.
        db::Recordset rs(gConexao);
        rs.open("Select * from dnvEmpregados order by CodigoEmpresa, CodigoEmpregado");
        QStringList r;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList v;
            for (int i = 0; i < rs.fieldCount(); ++i) v << rs.value(i).toString();
            r << v.join('|');
        }
        return r;
    }
    // The column name is spliced in because it cannot be bound; the keys are bound. The raw
    // variant is returned so that a caller can tell NULL from an empty text.
    static QVariant Coluna(int empresa, int empregado, const QString& coluna) {
        return gConexao.scalar("Select " + coluna + " from dnvEmpregados where CodigoEmpresa = ? "
                               "and CodigoEmpregado = ?",
                               {empresa, empregado});
    }
    // A pointer, so that the clock starts after the base SetUp and ends before the base TearDown.
    std::unique_ptr<testdb::RelogioFixo> m_relogio;
};

// Three transfers in a row on the same object: a plain one, one back to company 3 with a notice
// date, and one of an employee whose exemption mark is NULL.
TEST_F(DbTransferencia, CopiesTheEmployeeAndDismissesTheOriginInOneGo) {
    TransferenciaEmpregado t(gConexao);
    EXPECT_EQ(t.Transfere(Pedido()), "");
    // Pins the size of the list, so that dropping a name from it is noticed. Four names begin with
    // Rescisao, which leaves 42 for the loop.
    ASSERT_EQ(std::size(kCopiadas), 46u);
    for (const char* c : kCopiadas)
        if (QString(c).startsWith("Rescisao"))
            continue;  // compared below: the origin's are the transfer's now
        else
            EXPECT_EQ(Coluna(7, 120, c).toString().trimmed(), Coluna(3, 45, c).toString().trimmed()) << c;
    // The new row receives the termination columns as the origin had them before the transfer: the
    // old notice date and remark, and no leaving date or cause. Otherwise the employee would
    // arrive already dismissed.
    EXPECT_EQ(Coluna(7, 120, "RescisaoDataAvisoPrevio").toString(), "19991231");
    EXPECT_EQ(Coluna(7, 120, "RescisaoDataSaida").toString().trimmed(), "");
    EXPECT_EQ(Coluna(7, 120, "RescisaoCausa").toString().trimmed(), "");
    EXPECT_EQ(Coluna(7, 120, "RescisaoObservacoes").toString(), "Obs");
    // The admission date comes from the request, 1 April 2009, and not from the origin's 20000101.
    EXPECT_EQ(Coluna(7, 120, "DataAdmissao").toString(), "20090401");
    EXPECT_EQ(Coluna(7, 120, "DispensaPonto").toString(), "S");  // still exempt
    // The origin has 8 here; the column is not carried over.
    EXPECT_TRUE(Coluna(7, 120, "EventoApontamento1").isNull());
    // The origin row is kept and marked as dismissed, with the request's date as yyyymmdd text and
    // cause 31.
    EXPECT_EQ(Coluna(3, 45, "RescisaoDataSaida").toString(), "20090331");
    EXPECT_EQ(Coluna(3, 45, "RescisaoCausa").toString(), "31");
    EXPECT_EQ(Coluna(3, 45, "RescisaoDataAvisoPrevio").toString(), "19991231");  // unticked: kept
    // One inclusion for the destination and then one entry for the origin, each with company and
    // employee code.
    EXPECT_EQ(Auditoria(), (QStringList{"I-7-120|01|032|07", "B-3-45|01|032|07"}));

    // Transferred back with the notice date ticked; the dismissed employee is no longer active.
    PedidoTransferencia p = Pedido();
    // Bare codes without a name are accepted as well as the list texts.
    p.empresaOrigem = "7";
    p.empregadoOrigem = "120";
    p.empresaDestino = "3";
    p.empregadoDestino = "200";
    p.dataAviso = QDate(2009, 4, 15);
    EXPECT_EQ(t.Transfere(p), "");
    // A ticked notice date replaces the 19991231 that this row had received from the first
    // transfer.
    EXPECT_EQ(Coluna(7, 120, "RescisaoDataAvisoPrevio").toString(), "20090415");
    // Skips the two audit entries of the first transfer.
    EXPECT_EQ(Auditoria().mid(2), (QStringList{"I-3-200|01|032|07", "B-7-120|01|032|07"}));

    // A mark the payroll system left NULL: the new row is charged, as the register writes it.
    p = Pedido();
    // Employee 47 was seeded without DispensaPonto, so the column is NULL at the origin.
    p.empregadoOrigem = "47";
    p.empresaDestino = "9";
    p.empregadoDestino = "5";
    EXPECT_EQ(t.Transfere(p), "");
    EXPECT_EQ(Coluna(9, 5, "DispensaPonto").toString(), "N");
}

// Each case breaks one entry of a valid request and expects both the message and the name of the
// control that should take the focus.
TEST_F(DbTransferencia, EachRefusalNamesItsEntryAndWritesNothing) {
    struct Caso {
        // Changes a fresh copy of the request, so no case inherits the change of another.
        std::function<void(PedidoTransferencia&)> muda;
        const char* mensagem;
        const char* foco;
    };
    // The destination code has two messages: "0" and a blank are "Inválido", while "12a", "1 2",
    // "7.5" and "-7" are refused as an invalid new code. A dismissed employee, 46, and one that
    // does not exist, 99, get the same answer.
    const Caso casos[] = {
        {[](auto& p) { p.empresaOrigem = "Selecione a Empresa de Origem"; }, "Empresa de Origem Inválida !", "txtEmpresaOrigem"},
        {[](auto& p) { p.empresaDestino = ""; }, "Empresa de Destino Inválida !", "txtEmpresaDestino"},
        {[](auto& p) { p.empregadoOrigem = "abc"; }, "Empregado de Origem Inválido !", "txtEmpregadoOrigem"},
        {[](auto& p) { p.empregadoDestino = "0"; }, "Empregado de Destino Inválido !", "txtEmpregadoDestino"},
        {[](auto& p) { p.empregadoDestino = " "; }, "Empregado de Destino Inválido !", "txtEmpregadoDestino"},
        // Read as the box reads it: never another employee's code taken from its start.
        {[](auto& p) { p.empregadoDestino = "12a"; }, "Novo Código do Empregado inválido !", "txtEmpregadoDestino"},
        {[](auto& p) { p.empregadoDestino = "1 2"; }, "Novo Código do Empregado inválido !", "txtEmpregadoDestino"},
        {[](auto& p) { p.empregadoDestino = "7.5"; }, "Novo Código do Empregado inválido !", "txtEmpregadoDestino"},
        {[](auto& p) { p.empregadoDestino = "-7"; }, "Novo Código do Empregado inválido !", "txtEmpregadoDestino"},
        {[](auto& p) { p.empresaOrigem = "  99"; }, "Empresa de Origem não Encontrada !", "txtEmpresaOrigem"},
        {[](auto& p) { p.empresaDestino = "8"; }, "Empresa de Destino não Encontrada !", "txtEmpresaDestino"},
        {[](auto& p) { p.empresaDestino = "   3 - Tres"; },
         "Empresa de Destino não pode ser igual à Empresa de Origem !", "txtEmpresaDestino"},
        {[](auto& p) { p.empregadoOrigem = "46"; }, "Empregado a Transferir não Encontrado !", "txtEmpregadoOrigem"},
        {[](auto& p) { p.empregadoOrigem = "99"; }, "Empregado a Transferir não Encontrado !", "txtEmpregadoOrigem"},
        {[](auto& p) { p.empregadoDestino = "121"; },
         "Já existe um empregado com este código da empresa de destino !", "txtEmpregadoDestino"},
    };
    // Taken once before the first refusal and compared after the last, so a write by any case in
    // between would show.
    const QStringList antes = Empregados();
    TransferenciaEmpregado t(gConexao);
    for (const Caso& c : casos) {
        PedidoTransferencia p = Pedido();
        c.muda(p);
        QString foco;
        EXPECT_EQ(t.Transfere(p, &foco), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(foco, c.foco) << c.mensagem;
    }
    // Companies and structures the user may not see.
    gEmpresasPermitidas = "3,9";
    QString foco;
    EXPECT_EQ(t.Transfere(Pedido(), &foco), "Empresa de Destino não Encontrada !");
    gEmpresasPermitidas = "";
    // Employee 45 is in structure 010101, so permitting only 02 hides the origin employee.
    gEstruturasPermitidas = "02";
    // The filter is built from the global, so it must be rebuilt after each change of it.
    MontaFiltroEstruturas();
    EXPECT_EQ(t.Transfere(Pedido(), &foco), "Empregado a Transferir não Encontrado !");
    gEstruturasPermitidas = "";
    // Without this rebuild the next request would still stop at the hidden employee and not reach
    // the check of the termination cause.
    MontaFiltroEstruturas();
    // Comes last because the row is not put back: the requests before it need the cause to be
    // present.
    gConexao.exec("Delete from dnvCausaRescisao");
    EXPECT_EQ(t.Transfere(Pedido(), &foco), "Não foi encontrado o código 31 de Causa de Rescisão !");
    EXPECT_EQ(Empregados(), antes);
    EXPECT_TRUE(Auditoria().isEmpty());
}

// The transfer inserts the destination row and then updates the origin. Making only the update
// fail shows that the insert is undone with it.
TEST_F(DbTransferencia, ARefusedSecondWriteLeavesBothCompaniesAsTheyWere) {
    // The database refuses every change of an employee row (the insert passes).
    if (testdb::onPostgres()) {
        // PostgreSQL needs a function for the trigger to call; the other branch raises the error
        // inside the trigger itself.
        gConexao.exec("Create function recusa_alteracao() returns trigger as $$ begin "
                      "raise exception 'alteracao recusada'; end $$ language plpgsql");
        gConexao.exec("Create trigger recusa before update on dnvEmpregados for each row "
                      "execute function recusa_alteracao()");
    } else {
        gConexao.exec("Create trigger recusa before update on dnvEmpregados begin "
                      "select raise(abort, 'alteracao recusada'); end");
    }
    const QStringList antes = Empregados();
    TransferenciaEmpregado t(gConexao);
    // Starts with a value to show that the call clears it: a database error belongs to no entry,
    // so no control is named.
    QString foco = "x";
    const QString erro = t.Transfere(Pedido(), &foco);
    // Only part of the text is compared, since the database driver may add its own words around
    // the trigger's message.
    EXPECT_TRUE(erro.contains("alteracao recusada")) << erro.toStdString();
    EXPECT_EQ(foco, "");
    EXPECT_EQ(Empregados(), antes);
    // The one row is employee 121 from SetUp; an inserted 120 that survived would make it two.
    EXPECT_EQ(Conta("dnvEmpregados", "CodigoEmpresa = 7"), 1);
    EXPECT_TRUE(Auditoria().isEmpty());
    // The failed transfer must also close its transaction, or later work on this connection would
    // run inside it.
    EXPECT_FALSE(gConexao.inTransaction());
}

TEST_F(DbTransferencia, ListsHoldTheUsersCompaniesAndActiveEmployees) {
    TransferenciaEmpregado t(gConexao);
    // Renders each item with its code right-aligned to the given width: 4 turns company 3 into "
    // 3 - Tres", and 6 turns employee 45 into "    45 - Maria Silva".
    auto textos = [](const QList<ItemTransferencia>& l, int largura) {
        QStringList r;
        for (const auto& i : l) r << i.texto(largura);
        return r;
    };
    EXPECT_EQ(textos(t.Empresas(), 4), (QStringList{"   3 - Tres", "   7 - Sete", "   9 - Nove"}));
    // The permission text takes single codes, spaces and ranges. Here 3 and 7 match, 8 has no
    // company and 9 falls outside.
    gEmpresasPermitidas = "3, 7-8";
    EXPECT_EQ(textos(t.Empresas(), 4), (QStringList{"   3 - Tres", "   7 - Sete"}));
    // 46 is left out because it has a leaving date.
    EXPECT_EQ(textos(t.EmpregadosAtivos(3), 6), (QStringList{"    45 - Maria Silva", "    47 - Outra Area"}));
    // A permitted structure covers those that begin with it: 01 admits 010101 and hides 020101.
    gEstruturasPermitidas = "01";
    MontaFiltroEstruturas();
    EXPECT_EQ(textos(t.EmpregadosAtivos(3), 6), QStringList{"    45 - Maria Silva"});
    // Codes are unique within a company: 45 is taken in company 3 but free in company 7.
    EXPECT_TRUE(t.CodigoLivre(7, 45));
    EXPECT_FALSE(t.CodigoLivre(7, 121));
    EXPECT_EQ(*t.CausaRescisao(), "31 - Transferencia");
    // Reads the code at the start of a list text and ignores the name after it. A letter joined to
    // the digits or a blank text gives no code, not a partial one or zero.
    EXPECT_EQ(TransferenciaEmpregado::CodigoDaEntrada(" 12 - X", 3), 12);
    EXPECT_EQ(TransferenciaEmpregado::CodigoDaEntrada("1a", 4), std::nullopt);
    EXPECT_EQ(TransferenciaEmpregado::CodigoDaEntrada("   ", 4), std::nullopt);
}

// ---- the window ----------------------------------------------------------------------

class DbFrmTransferencia : public DbTransferencia {
protected:
    void SetUp() override {
        DbTransferencia::SetUp();
        // Inserted before the main window opens, with company 3 as the current one.
        gConexao.exec("Insert into dnvParametroGeral (EmpresaCorrente, DiretorioImpressaoRapida, "
                      "MesCorrente) values (3, '', ' ')");
        principal = AbrePrincipalComCadastros();
    }
    // The main window closes first, while the database and the fixed clock it was opened with
    // still exist.
    void TearDown() override {
        FechaPrincipal(principal);
        DbTransferencia::TearDown();
    }
    std::unique_ptr<MDIPrincipalPonto> principal;
};

TEST_F(DbFrmTransferencia, TransfersThroughItsMenuEntryAndResets) {
    // Created before the window opens, so that dialogs shown during opening are also caught.
    ui::ScriptedDialogs s;
    QWidget* w = AbreJanela("FrmTransferenciaApontamento");
    ASSERT_NE(w, nullptr);
    // Qt delivers focus changes only within the active window, and the leave checks below depend
    // on them.
    QApplication::setActiveWindow(principal.get());
    EXPECT_EQ(Texto(w, "txtCausaRescisao"), "31 - Transferencia");
    EXPECT_EQ(Texto(w, "txtEmpresaOrigem"), "Selecione a Empresa de Origem");
    auto* aviso = Controle<ui::DataOpcional>(w, "dtpDataAviso");
    EXPECT_TRUE(aviso->isNull());  // unticked at open: the origin keeps its notice date
    // The control keeps a proposed date while it is unticked; isNull, not the date, tells whether
    // a notice date was chosen.
    EXPECT_EQ(aviso->proposta(), QDate(2009, 1, 2));
    EXPECT_EQ(Controle<QDateEdit>(w, "dtpDataRescisao")->date(), QDate(2009, 1, 2));
    // The prompt text and the three companies.
    EXPECT_EQ(Controle<QComboBox>(w, "txtEmpresaOrigem")->count(), 4);

    // The leave checks as the operator tabs through: the origin company loads its employees,
    // the destination proposes the origin code and the termination date.
    auto sai = [&](const char* de, const char* para) {
        Controle(w, de)->setFocus(Qt::TabFocusReason);
        Controle(w, para)->setFocus(Qt::TabFocusReason);
    };
    Digita(w, "txtEmpresaOrigem", "3");
    sai("txtEmpresaOrigem", "txtEmpregadoOrigem");
    // The typed 3 is completed to the full list text.
    EXPECT_EQ(Texto(w, "txtEmpresaOrigem"), "   3 - Tres");
    // The prompt and the active employees 45 and 47; the dismissed 46 is not offered.
    EXPECT_EQ(Controle<QComboBox>(w, "txtEmpregadoOrigem")->count(), 3);
    Digita(w, "txtEmpregadoOrigem", " 45");
    sai("txtEmpregadoOrigem", "dtpDataRescisao");
    EXPECT_EQ(Texto(w, "txtEmpregadoOrigem"), "    45 - Maria Silva");
    // Must be set before the destination company is left, since that step copies this date to the
    // admission date.
    Controle<QDateEdit>(w, "dtpDataRescisao")->setDate(QDate(2009, 1, 31));
    Digita(w, "txtEmpresaDestino", "3");
    // The same-company rule already applies on leaving the box, before anything is confirmed.
    sai("txtEmpresaDestino", "txtEmpregadoDestino");
    EXPECT_EQ(s.messages().last(), "Empresa de Destino não pode ser igual à Empresa de Origem !");
    Digita(w, "txtEmpresaDestino", "7");
    sai("txtEmpresaDestino", "txtEmpregadoDestino");
    EXPECT_EQ(Texto(w, "txtEmpregadoDestino"), "45");
    EXPECT_EQ(Controle<QDateEdit>(w, "dtpDataAdmissao")->date(), QDate(2009, 1, 31));
    // Replaces the proposed 45, so the result shows that the typed code is the one used.
    Digita(w, "txtEmpregadoDestino", "120");
    // Giving a date also ticks the control, so this transfer overwrites the origin's notice date.
    aviso->setDate(QDate(2009, 1, 15));

    Controle<QPushButton>(w, "cmdConfirma")->click();
    EXPECT_EQ(s.messages().last(), "Empregado transferido com sucesso !");
    EXPECT_EQ(Auditoria(), (QStringList{"I-7-120|01|032|07", "B-3-45|01|032|07"}));
    // The admission date was never typed: it is the one proposed from the termination date.
    EXPECT_EQ(Coluna(7, 120, "DataAdmissao").toString(), "20090131");
    EXPECT_EQ(Coluna(3, 45, "RescisaoDataSaida").toString(), "20090131");
    EXPECT_EQ(Coluna(3, 45, "RescisaoDataAvisoPrevio").toString(), "20090115");
    // After a success the form returns to its prompts, which leaves nothing chosen for the
    // confirmation that follows.
    EXPECT_EQ(Texto(w, "txtEmpresaOrigem"), "Selecione a Empresa de Origem");
    EXPECT_EQ(Texto(w, "txtEmpresaDestino"), "Selecione a Empresa de Destino");
    EXPECT_EQ(Texto(w, "txtEmpregadoDestino"), "");

    // Confirm with nothing chosen: the first check's message, nothing written.
    Controle<QPushButton>(w, "cmdConfirma")->click();
    EXPECT_EQ(s.messages().last(), "Empresa de Origem Inválida !");
    // Still the two entries of the successful transfer.
    EXPECT_EQ(Auditoria().size(), 2);
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbFrmTransferencia, DoesNotOpenWithoutTerminationCause31) {
    // Removes the row that SetUp inserted, before the window is asked for. The window then gives
    // its message and does not open, so the operator never fills in a transfer that could not be
    // completed.
    gConexao.exec("Delete from dnvCausaRescisao");
    ui::ScriptedDialogs s;
    EXPECT_EQ(AbreJanela("FrmTransferenciaApontamento"), nullptr);
    EXPECT_EQ(s.messages(), QStringList{"Não foi encontrado o código 31 de Causa de Rescisão !"});
}

} // namespace
