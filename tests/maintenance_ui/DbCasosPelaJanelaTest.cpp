// The corrections a personnel department makes, through the excuse windows opened from the
// main window's menu, boxes filled and buttons pressed as the operator does: the day rows and
// bank movements they leave (the figures a clerk works out by hand), which a recalculation
// (mode "2") and a new import and calculation (mode "1") of the window's period and of the
// week leave too. Employee 123, schedule 08-12/13-17, monthly base 220 (a rest of 7.20).
#include "ManutencaoTeste.h"
#include "maintenance/CopiaTrabalho.h"
#include "maintenance/ui/FrmHorariosTrabalhados.h"
#include "maintenance/ui/FrmJustificarApontamento.h"
#include "maintenance/ui/FrmJustificarColetiva.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/ScriptedDialogs.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <functional>
#include <map>

namespace casospelajanela {

using namespace manutencaoteste;

const QDate kDom(2024, 3, 3), kSeg(2024, 3, 4), kTer(2024, 3, 5), kQua(2024, 3, 6), kQui(2024, 3, 7),
    kSab(2024, 3, 9);
const QDate k1Abr(2024, 4, 1), k29Abr(2024, 4, 29), k30Abr(2024, 4, 30), k1Mai(2024, 5, 1),
    k2Mai(2024, 5, 2), k31Mai(2024, 5, 31);
const QString kTodos = QStringLiteral("ATENÇÃO! Você está incluindo uma justificativa para TODOS os empregados da "
                                      "empresa. Confirma Inclusão ?");


// One excuse: of the individual window, or of the collective one for all employees (that day,
// justification 12). `modo`: "I" whole, "H" by hours ("Parcial"); then "B" to the bank, "C"
// compensated.
struct Passo {
    bool coletivo;
    QDate dia;
    const char* ocorrencia;  // "HE", "FA", "AT", "DS"
    const char* modo;
    const char* horas = nullptr;  // typed in the hours box
};
struct Esperado {
    const char* coluna;
    QDate dia;
    qint64 centavos;
};

class DbCasosPelaJanela : public SemanaCalculada {
protected:
    void SetUp() override {
        SemanaCalculada::SetUp();
        gConexao.exec("INSERT INTO dnvJustificativas (CodigoJustificativa, Descricao) VALUES (12, 'ATESTADO')");
    }
    void limpaJanelas() {
        principal->AreaMdi()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void limpa() {
        limpaJanelas();
        for (const char* t : {"dnvApontamentos", "dnvBancoHoras", "dnvLancamentosJustificativas", "dnvFeriadosNacionais",
                              "dnvAuxiliarPISApontamentos"})
            gConexao.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    }
    // The punch file of the weekdays from `de` to `ate`: a day's own punches ("" absent), none
    // on the holiday, else the normal day; then imported and calculated.
    void importa(const QDate& de, const QDate& ate, const std::map<QDate, const char*>& proprios,
                 const QDate& feriado) {
        if (feriado.isValid())
            gConexao.exec(QStringLiteral("INSERT INTO dnvFeriadosNacionais (DataFeriado) VALUES (?)"),
                          {feriado.toString(QStringLiteral("yyyyMMdd"))});
        escreveArquivo(de, ate, proprios, feriado);
        processa("1", de, ate);
    }
    void escreveArquivo(const QDate& de, const QDate& ate, const std::map<QDate, const char*>& proprios,
                        const QDate& feriado) {
        QByteArray ponto;
        for (QDate d = de; d <= ate; d = d.addDays(1)) {
            const auto it = proprios.find(d);
            // A weekend or the holiday has punches only when the case gives them.
            if ((d.dayOfWeek() > 5 || d == feriado) && it == proprios.end()) continue;
            const QString p = QString::fromLatin1(it == proprios.end() ? "08.00 12.00 13.00 17.00" : it->second);
            for (const QString& h : p.split(u' ', Qt::SkipEmptyParts)) ponto += linha(123, d, h.toLatin1().constData());
        }
        arquivo(ponto);
    }
    // Mode "1" imports the file again over the stored days; mode "2" calculates them again.
    // With `limpaJustificativas` mode "2" runs with "Limpa Justificativas (Abonos)" ticked.
    void processa(const char* modo, const QDate& de, const QDate& ate, bool limpaJustificativas = false) {
        ComCalculo instalado(&calculo);
        ui = ExecucaoRoteiro(true);
        ctx.opcoes.modo = QString::fromLatin1(modo);
        ctx.opcoes.dataInicial = de;
        ctx.opcoes.dataFinal = ate;
        ctx.opcoes.importaSemHorario = *modo == '1' || limpaJustificativas;
        const auto r = confirma();
        ASSERT_EQ(r.fim, importacao::ResultadoExecucao::Fim::Concluido) << ui.mensagens.join(u'|').toStdString();
    }

    // The individual window through its menu entry, the period confirmed and employee 123
    // typed and left.
    FrmJustificarApontamento* abreIndividual(const QDate& de, const QDate& ate) {
        principal->ClicaMenu(QStringLiteral("MnuLancamentoAbonos"));
        auto* j = qobject_cast<FrmJustificarApontamento*>(JanelaAberta(QStringLiteral("FrmJustificarApontamento")));
        if (j) entra(j, de, ate);
        return j;
    }
    static void entra(FrmJustificarApontamento* j, const QDate& de, const QDate& ate) {
        j->dtpDataInicial->setDate(de);
        j->dtpDataFinal->setDate(ate);
        j->cmdEntrar->click();
        carregaEmpregado(j);
    }
    static void carregaEmpregado(FrmJustificarApontamento* j) {
        j->txtCodigo->setEditText(QStringLiteral("123"));
        j->txtCodigo_LostFocus();
    }
    // The day chosen, the occurrence, "Sim", the boxes, the hours typed last (ticking a box
    // puts the day's figure in the hours box), the justification, "&Confirma".
    static void abona(FrmJustificarApontamento* j, const Passo& p, const QString& justificativa,
                      const char* observacao = nullptr) {
        j->dtpDataApontamento->setDate(p.dia);
        j->dtpDataApontamento_LostFocus();
        const QLatin1String o(p.ocorrencia);
        QRadioButton* opcao = o == QLatin1String("FA")   ? j->optFaltas
                              : o == QLatin1String("AT") ? j->optAtrasos
                              : o == QLatin1String("HE") ? j->optHorasExtras
                                                         : j->optDSR;
        ASSERT_TRUE(opcao->isEnabled()) << p.ocorrencia << " does not stand on " << p.dia.toString().toStdString();
        opcao->click();
        j->optAbonaSim->click();
        const QString modo = QString::fromLatin1(p.modo);
        if (modo.startsWith(u'H')) j->chkAbonaParcial->click();
        // The two boxes keep their state from one excuse to the next.
        for (const auto& [caixa, letra] : {std::pair{j->chkTransfereBH, u'B'}, {j->chkCompensacao, u'C'}})
            if (caixa->isChecked() != modo.contains(letra)) caixa->click();
        if (p.horas) j->txtAbonaHoras->setText(QString::fromLatin1(p.horas));
        j->lstJustificativa->setEditText(justificativa);
        j->lstJustificativa_LostFocus();
        // Typed over the justification's description the code put there.
        if (observacao) j->txtObservacao->setText(QString::fromUtf8(observacao));
        j->cmdConfirmaAbono->click();
    }
    // The collective window through its menu entry: "Incluir", the days, the employee typed (none:
    // all of them), the occurrence, Integral or Parcial ("H"), the destination ("B" the bank, "C"
    // compensated), the justification and the observation typed, "Gravar" (after `antesDeGravar`,
    // which answers its question), the window closed.
    void coletivoPelaJanela(const QDate& de, const QDate& ate, const char* empregado, const char* ocorrencia,
                            const char* modoTexto, const char* horas, const char* codigo,
                            const char* observacao = nullptr, const std::function<void()>& antesDeGravar = {}) {
        principal->ClicaMenu(QStringLiteral("MnuAbonoColetivo"));
        auto* c = qobject_cast<FrmJustificarColetiva*>(JanelaAberta(QStringLiteral("FrmJustificarColetiva")));
        ASSERT_NE(c, nullptr);
        principal->ClicaBarraFer(QStringLiteral("BtnIncluir"));
        c->dtpDataInicial->setDate(de);
        c->dtpDataFinal->setDate(ate);
        if (empregado) c->lstCodigoEmpregado->setEditText(QString::fromLatin1(empregado));
        const QLatin1String o(ocorrencia);
        (o == QLatin1String("FA")   ? c->chkFaltas
         : o == QLatin1String("AT") ? c->chkAtrasos
         : o == QLatin1String("HE") ? c->chkHorasExtras
                                    : c->chkDSR)
            ->setChecked(true);
        const QString modo = QString::fromLatin1(modoTexto);
        (modo.startsWith(u'H') ? c->optParcial : c->optIntegral)->setChecked(true);
        if (horas) c->txtHorasAbono->setText(QString::fromLatin1(horas));
        c->chkTransfereBH->setChecked(modo.contains(u'B'));
        c->chkCompensacao->setChecked(modo.contains(u'C'));
        c->lstJustificativa->setEditText(QString::fromLatin1(codigo));
        c->lstJustificativa_LostFocus();
        if (observacao) c->txtObservacao->setText(QString::fromUtf8(observacao));
        if (antesDeGravar) antesDeGravar();
        principal->ClicaBarraFer(QStringLiteral("BtnGravar"));
        c->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // That day, all employees, justification 12, the question for all of them confirmed.
    void abonaColetivo(ui::ScriptedDialogs& s, const Passo& p) {
        coletivoPelaJanela(p.dia, p.dia, nullptr, p.ocorrencia, p.modo, p.horas, "12", nullptr,
                           [&s] { s.answer(true, kTodos); });
    }

    static qint64 centavos(const char* coluna, const QDate& d) {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("SELECT %1 FROM dnvApontamentos WHERE CodigoEmpregado = 123 AND DataApontamento = ?")
                    .arg(QString::fromLatin1(coluna)),
                {d.toString(QStringLiteral("yyyyMMdd"))});
        return rs.eof() ? -1 : rs.cents(QString::fromLatin1(coluna));
    }
    static void confere(const std::vector<Esperado>& esperados) {
        for (const Esperado& e : esperados)
            EXPECT_EQ(centavos(e.coluna, e.dia), e.centavos) << e.coluna << ' ' << e.dia.toString().toStdString();
    }
    // Date, history, debit and credit in hundredths.
    static QStringList movimentos() {
        return Linhas("SELECT Data, Historico, ROUND(HorasDebito * 100), ROUND(HorasCredito * 100) FROM dnvBancoHoras "
                      "ORDER BY Data, Sequencia",
                      u' ');
    }
    // Every column of every day row, every movement and every entry: what the runs must leave.
    static QStringList tudo() {
        return Linhas("SELECT * FROM dnvApontamentos ORDER BY CodigoEmpregado, DataApontamento", u' ') +
               Linhas("SELECT * FROM dnvBancoHoras ORDER BY CodigoEmpregado, Data, Sequencia", u' ') +
               Linhas("SELECT * FROM dnvLancamentosJustificativas ORDER BY Ordem", u' ');
    }
    // What the windows left stays through mode "2" and mode "1" over each period.
    void dura(const std::vector<std::pair<QDate, QDate>>& periodos) {
        const QStringList salvo = tudo();
        for (const auto& [de, ate] : periodos)
            for (const char* modo : {"2", "1"}) {
                SCOPED_TRACE(QStringLiteral("mode %1 over %2-%3")
                                 .arg(QString::fromLatin1(modo), de.toString(QStringLiteral("dd/MM")),
                                      ate.toString(QStringLiteral("dd/MM")))
                                 .toStdString());
                processa(modo, de, ate);
                const QStringList agora = tudo();
                EXPECT_TRUE(agora == salvo) << Diferencas(agora, salvo);
            }
    }

    calculo::CalculoApontamento calculo;
};

// The cases a clerk checks by hand, each without a justification code (a recalculation
// calculates the day again) and with one (it passes the day over; the import brings the day's
// punches back and calculates it).
TEST_F(DbCasosPelaJanela, TheWindowsLeaveWhatTheCalculationKeeps) {
    const char* const comDSR = "DescontaDomFalta = 'S', HorasDescontarDSR = NULL";
    const char* const semDSR = "DescontaDomFalta = 'N', HorasDescontarDSR = NULL";
    const char* const semHoras = "DescontaDomFalta = 'S', HorasDescontarDSR = '00:00'";  // a rest of 0 hours
    struct Caso {
        const char* nome;
        const char* regra;
        QDate de, ate;                         // imported and calculated
        std::map<QDate, const char*> ponto;    // a day's own punches, "" absent
        QDate feriado;
        QDate inicio, fim;                     // the individual window's period
        std::vector<Esperado> antes;           // what the calculation left
        std::vector<Passo> passos;
        std::vector<Esperado> esperados;
        QStringList banco;
    };
    const std::vector<Caso> casos = {
        // May's absence still costs the week its rest: the first absence that stands carries it.
        {"absent Tue 30 Apr and Thu 2 May, the window over April excuses the 30th whole", comDSR, k1Abr, k31Mai,
         {{k30Abr, ""}, {k2Mai, ""}}, {}, k1Abr, k30Abr,
         {{"DSR", k30Abr, 100}, {"DSREmHoras", k30Abr, 720}, {"Faltas", k2Mai, 100}, {"DSR", k2Mai, 0}},
         {{false, k30Abr, "FA", "I"}},
         {{"Faltas", k30Abr, 0}, {"FaltasAbonadas", k30Abr, 100}, {"DSR", k30Abr, 0}, {"DSREmHoras", k30Abr, 0},
          {"Faltas", k2Mai, 100}, {"FaltasEmHoras", k2Mai, 800}, {"DSR", k2Mai, 100}, {"DSREmHoras", k2Mai, 720}},
         {}},
        // No absence stands: neither the rest nor April's holiday is charged any more.
        {"holiday Mon 29 Apr, absent Thu 2 May, the window over May excuses the 2nd whole", comDSR, k1Abr, k31Mai,
         {{k2Mai, ""}}, k29Abr, k1Mai, k31Mai,
         {{"Faltas", k29Abr, 100}, {"FaltasEmHoras", k29Abr, 720}, {"DSR", k2Mai, 100}},
         {{false, k2Mai, "FA", "I"}},
         {{"Faltas", k29Abr, 0}, {"FaltasEmHoras", k29Abr, 0}, {"Faltas", k2Mai, 0}, {"FaltasAbonadas", k2Mai, 100},
          {"DSR", k2Mai, 0}, {"DSREmHoras", k2Mai, 0}},
         {}},
        {"absent Tuesday: 01:00 of the absence excused, then the 7.00 of lateness left whole", semDSR, kDom, kSab,
         {{kTer, ""}}, {}, kDom, kSab, {},
         {{false, kTer, "FA", "H", "01:00"}, {false, kTer, "AT", "I"}},
         {{"Faltas", kTer, 0}, {"FaltasAbonadas", kTer, 100}, {"FaltasEmHorasAbonadas", kTer, 100},
          {"Atrasos", kTer, 0}, {"AtrasosAbonados", kTer, 700}},
         {}},
        {"the same, the 7.00 to the bank", semDSR, kDom, kSab, {{kTer, ""}}, {}, kDom, kSab, {},
         {{false, kTer, "FA", "H", "01:00"}, {false, kTer, "AT", "IB"}},
         {{"Atrasos", kTer, 0}, {"AtrasosAbonados", kTer, 0}, {"AtrasosBH", kTer, 700}},
         {"20240305 ATRASOS 700 0"}},
        {"overtime 1.00: 00:10 excused, then 01:00 to the bank (the 0.50 left moves)", semDSR, kDom, kSab,
         {{kQua, "08.00 12.00 13.00 18.00"}}, {}, kDom, kSab, {},
         {{false, kQua, "HE", "H", "00:10"}, {false, kQua, "HE", "HB", "01:00"}},
         {{"HorasExtras", kQua, 0}, {"HorasExtrasSai", kQua, 0}, {"HorasExtrasAbonadas", kQua, 10},
          {"HorasExtrasBH", kQua, 50}},
         {"20240306 HORAS EXTRAS 0 50"}},
        {"late 1.00: 00:30 to the bank, then a collective whole excuse for all employees", semDSR, kDom, kSab,
         {{kSeg, "09.00 12.00 13.00 17.00"}}, {}, kDom, kSab, {},
         {{false, kSeg, "AT", "HB", "00:30"}, {true, kSeg, "AT", "I"}},
         {{"Atrasos", kSeg, 0}, {"AtrasosEnt", kSeg, 0}, {"AtrasosBH", kSeg, 30}, {"AtrasosAbonados", kSeg, 30},
          {"Justificativa", kSeg, 1200}},
         {"20240304 ATRASOS 30 0"}},
        {"absent Tuesday, compensated whole", semDSR, kDom, kSab, {{kTer, ""}}, {}, kDom, kSab, {},
         {{false, kTer, "FA", "IC"}},
         {{"Faltas", kTer, 0}, {"FaltasEmHoras", kTer, 0}, {"FaltasAbonadas", kTer, 0},
          {"FaltasEmHorasAbonadas", kTer, 0}, {"AtrasosCompensado", kTer, 800}},
         {}},
        {"overtime 1.00 at the exit, 00:30 compensated", semDSR, kDom, kSab, {{kQua, "08.00 12.00 13.00 18.00"}}, {},
         kDom, kSab, {},
         {{false, kQua, "HE", "HC", "00:30"}},
         {{"HorasExtras", kQua, 30}, {"HorasExtrasSai", kQua, 30}, {"HorasExtrasCompensado", kQua, 30},
          {"HorasExtrasAbonadas", kQua, 0}},
         {}},
        {"late 0.30 at the entry, to the bank whole: no segment left", semDSR, kDom, kSab,
         {{kQui, "08.30 12.00 13.00 17.00"}}, {}, kDom, kSab, {},
         {{false, kQui, "AT", "IB"}},
         {{"Atrasos", kQui, 0}, {"AtrasosEnt", kQui, 0}, {"AtrasosBH", kQui, 30}},
         {"20240307 ATRASOS 30 0"}},
        // Nothing stands to move: the charge stays, and no movement of 0.
        {"a rest worth no hours to the bank", semHoras, kDom, kSab, {{kTer, ""}}, {}, kDom, kSab,
         {{"DSR", kTer, 100}, {"DSREmHoras", kTer, 0}},
         {{false, kTer, "DS", "IB"}},
         {{"DSR", kTer, 100}, {"DSRBH", kTer, 0}},
         {}},
        {"a rest worth no hours to the bank by the collective window", semHoras, kDom, kSab, {{kTer, ""}}, {}, kDom,
         kSab, {{"DSR", kTer, 100}, {"DSREmHoras", kTer, 0}},
         {{true, kTer, "DS", "IB"}},
         {{"DSR", kTer, 100}, {"DSRBH", kTer, 0}},
         {}},
        {"a rest worth no hours compensated", semHoras, kDom, kSab, {{kTer, ""}}, {}, kDom, kSab,
         {{"DSR", kTer, 100}, {"DSREmHoras", kTer, 0}},
         {{false, kTer, "DS", "IC"}},
         {{"DSR", kTer, 100}, {"AtrasosCompensado", kTer, 0}},
         {}},
    };
    for (const Caso& c : casos)
        for (const QString& justificativa : {QString(), QStringLiteral("12")}) {
            SCOPED_TRACE(QStringLiteral("%1, justification '%2'").arg(QString::fromLatin1(c.nome), justificativa)
                             .toStdString());
            limpa();
            gConexao.exec(QStringLiteral("UPDATE dnvRegrasApontamento SET %1 WHERE CodigoRegra = 1")
                              .arg(QString::fromLatin1(c.regra)));
            importa(c.de, c.ate, c.ponto, c.feriado);
            if (HasFatalFailure()) return;
            confere(c.antes);

            ui::ScriptedDialogs s;
            FrmJustificarApontamento* j = abreIndividual(c.inicio, c.fim);
            ASSERT_NE(j, nullptr);
            for (const Passo& p : c.passos) {
                if (p.coletivo) abonaColetivo(s, p);
                else abona(j, p, justificativa);
                if (HasFatalFailure()) return;
            }
            EXPECT_EQ(s.messages(), QStringList());
            EXPECT_EQ(s.expectNoMore(), std::string());
            confere(c.esperados);
            EXPECT_EQ(movimentos(), c.banco);
            limpaJanelas();

            const QDate domingo = c.passos.front().dia.addDays(-(c.passos.front().dia.dayOfWeek() % 7));
            std::vector<std::pair<QDate, QDate>> periodos{{c.inicio, c.fim}};
            if (domingo != c.inicio || domingo.addDays(6) != c.fim) periodos.emplace_back(domingo, domingo.addDays(6));
            dura(periodos);
        }
}

// Absent Tue 5 and Wed 6 Mar, the charge on Tuesday; both excuses with a justification code,
// which a recalculation passes over. Two workstations load the week: A excuses Tuesday
// (Wednesday still costs the rest, which stays); B, whose copy still shows Tuesday absent,
// excuses Wednesday and is refused with the optimistic-lock message, nothing written. B loads
// the employee again and excuses Wednesday: no absence stands, the charge goes.
TEST_F(DbCasosPelaJanela, TwoWorkstationsOnOneWeek) {
    limpa();
    gConexao.exec("UPDATE dnvRegrasApontamento SET DescontaDomFalta = 'S' WHERE CodigoRegra = 1");
    importa(kDom, kSab, {{kTer, ""}, {kQua, ""}}, {});
    confere({{"DSR", kTer, 100}, {"DSREmHoras", kTer, 720}, {"Faltas", kQua, 100}, {"DSR", kQua, 0}});
    ui::ScriptedDialogs s;
    FrmJustificarApontamento* a = abreIndividual(kDom, kSab);
    ASSERT_NE(a, nullptr);
    // The main window holds one window of each kind: the other workstation's stands beside it.
    auto* b = new FrmJustificarApontamento;
    b->setAttribute(Qt::WA_DeleteOnClose);
    principal->AreaMdi()->addSubWindow(b)->show();
    entra(b, kDom, kSab);

    abona(a, {false, kTer, "FA", "I"}, QStringLiteral("12"));
    confere({{"Faltas", kTer, 0}, {"FaltasAbonadas", kTer, 100}, {"DSR", kTer, 0}, {"DSREmHoras", kTer, 0},
             {"Faltas", kQua, 100}, {"DSR", kQua, 100}, {"DSREmHoras", kQua, 720}});
    const QStringList depoisDeA = tudo();
    abona(b, {false, kQua, "FA", "I"}, QStringLiteral("12"));
    EXPECT_EQ(s.messages(), QStringList{manutencao::MensagemConcorrencia()});
    EXPECT_EQ(tudo(), depoisDeA);

    b->BarraFer(QStringLiteral("cancelar"));
    carregaEmpregado(b);
    abona(b, {false, kQua, "FA", "I"}, QStringLiteral("12"));
    EXPECT_EQ(s.messages().mid(1), QStringList{QStringLiteral("Fim da tabela de empregados !")});
    confere({{"DSR", kTer, 0}, {"DSREmHoras", kTer, 0}, {"Faltas", kQua, 0}, {"FaltasAbonadas", kQua, 100},
             {"DSR", kQua, 0}});
    EXPECT_EQ(s.expectNoMore(), std::string());
    limpaJanelas();
    dura({{kDom, kSab}});
}

} // namespace casospelajanela

namespace casospelajanela {

// One correction of a week: by the individual window over its period (`de`-`ate`, the excuse
// on `dia`), or by the collective window for employee 123 over `de`-`ate`; "I" whole, "H" by
// hours, then "B" to the bank, "C" compensated; the justification typed ("" none).
struct Correcao {
    bool coletivo;
    QDate de, ate, dia;
    const char* ocorrencia;
    const char* modo;
    const char* horas;
    const char* codigo;
};
// A day's punches corrected by the clerk (the row's and the punch file's, so that an import
// brings them back), then `de`-`ate` recalculated with mode "2".
struct Marcacoes {
    QDate dia;
    const char* ponto;
    QDate de, ate;
};
struct TextoEsperado {
    const char* coluna;
    QDate dia;
    const char* texto;
};

class DbUmaSemanaUmResultado : public DbCasosPelaJanela {
protected:
    // The collective window through its menu entry, for employee 123 alone.
    void coletivo(const Correcao& p, const char* observacao = nullptr) {
        coletivoPelaJanela(p.de, p.ate, "   123-ANA", p.ocorrencia, p.modo, p.horas, p.codigo, observacao);
    }
    static QString texto(const char* coluna, const QDate& d) {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("SELECT %1 FROM dnvApontamentos WHERE CodigoEmpregado = 123 AND DataApontamento = ?")
                    .arg(QString::fromLatin1(coluna)),
                {d.toString(QStringLiteral("yyyyMMdd"))});
        return rs.eof() ? QStringLiteral("(none)") : rs.value(0).toString().trimmed();
    }
};

// Weeks that several corrections reach: the paid rest compensated beside other entries of the
// day, entries with a code and without, a collective entry across the month's end and over a
// holiday. What the windows leave is the figure worked out by hand, and a recalculation
// (mode "2") and a new import and calculation (mode "1") of each period leave every column
// as the windows left it.
TEST_F(DbUmaSemanaUmResultado, TheWindowsAndBothModesLeaveOneWeek) {
    const char* const falta = "DescontaDomFalta = 'S', DescontaDomAtraso = 'N', DescontaDomTolerancia = 0";
    const char* const atraso = "DescontaDomFalta = 'N', DescontaDomAtraso = 'S', DescontaDomTolerancia = 0";
    const char* const ambos = "DescontaDomFalta = 'S', DescontaDomAtraso = 'S', DescontaDomTolerancia = 0";
    const char* const atraso20 = "DescontaDomFalta = 'N', DescontaDomAtraso = 'S', DescontaDomTolerancia = 20";
    const char* const atrasado = "08.45 12.00 13.00 17.00";
    struct Caso {
        const char* nome;
        const char* regra;
        QDate de, ate;                       // imported and calculated
        std::map<QDate, const char*> ponto;  // a day's own punches, "" absent
        QDate feriado;
        std::vector<Correcao> correcoes;
        std::vector<Esperado> esperados;
        std::vector<TextoEsperado> textos;
        QStringList banco;
        std::vector<std::pair<QDate, QDate>> periodos;  // calculated again after the corrections
        // After the excuses, a day's punches corrected and a period recalculated (mode "2").
        std::vector<Marcacoes> marcacoes = {};
    };
    const QDate n2(2025, 11, 2), n3(2025, 11, 3), n5(2025, 11, 5), n8(2025, 11, 8), n9(2025, 11, 9),
        n10(2025, 11, 10), n15(2025, 11, 15), n16(2025, 11, 16), n18(2025, 11, 18), n20(2025, 11, 20),
        n22(2025, 11, 22), n23(2025, 11, 23), n26(2025, 11, 26), n29(2025, 11, 29);
    const QDate a28(2024, 4, 28), a29(2024, 4, 29), m2(2024, 5, 2), m4(2024, 5, 4);
    const QDate d29(2024, 12, 29), d30(2024, 12, 30), d31(2024, 12, 31), j1(2025, 1, 1), j3(2025, 1, 3),
        j4(2025, 1, 4), j31(2025, 1, 31);
    const QDate b26(2026, 4, 26), b30(2026, 4, 30), y1(2026, 5, 1), y2(2026, 5, 2), y3(2026, 5, 3), y4(2026, 5, 4),
        y5(2026, 5, 5), y9(2026, 5, 9), y31(2026, 5, 31);
    const QDate z1(2025, 12, 1), z3(2025, 12, 3), z5(2025, 12, 5), z6(2025, 12, 6), z7(2025, 11, 30),
        z31(2025, 12, 31);
    const QDate g1(2026, 8, 1), g2(2026, 8, 2), g4(2026, 8, 4), g6(2026, 8, 6), g8(2026, 8, 8);
    const QDate s28(2025, 9, 28), s29(2025, 9, 29), o2(2025, 10, 2), o4(2025, 10, 4);
    const QDate c28(2025, 12, 28), c29(2025, 12, 29), c31(2025, 12, 31), i2(2026, 1, 2), i3(2026, 1, 3);
    const QDate r1(2026, 3, 1), r2(2026, 3, 2), r5(2026, 3, 5), r7(2026, 3, 7), r31(2026, 3, 31);
    const std::vector<Caso> casos = {
        // Monday no longer costs the rest: Wednesday's absence does, and carries it; the
        // compensation made on Monday goes with Monday's charge.
        {"absent Mon 3 and Wed 5 Nov: the rest compensated whole on Monday, then Monday's absence whole", falta,
         QDate(2025, 11, 1), QDate(2025, 11, 30), {{n3, ""}, {n5, ""}}, {},
         {{false, n2, n8, n3, "DS", "IC", nullptr, ""}, {false, n2, n8, n3, "FA", "I", nullptr, ""}},
         {{"DSR", n3, 0}, {"DSREmHoras", n3, 0}, {"DSRCompensado", n3, 0}, {"AtrasosCompensado", n3, 0},
          {"FaltasAbonadas", n3, 100}, {"DSR", n5, 100}, {"DSREmHoras", n5, 720}, {"Faltas", n5, 100}},
         {}, {}, {{n2, n8}}},
        // Nothing stands: the compensation goes with the charge.
        {"absent Mon 10 Nov only: the rest compensated whole, then the absence whole", falta, QDate(2025, 11, 1),
         QDate(2025, 11, 30), {{n10, ""}}, {},
         {{false, n9, n15, n10, "DS", "IC", nullptr, ""}, {false, n9, n15, n10, "FA", "I", nullptr, ""}},
         {{"DSR", n10, 0}, {"AtrasosCompensado", n10, 0}, {"FaltasAbonadas", n10, 100},
          {"FaltasEmHorasAbonadas", n10, 800}},
         {}, {}, {{n9, n15}}},
        {"late 0.45 Tue 18 Nov, absent Thu 20: the window over Tuesday compensates the rest, then excuses the "
         "lateness",
         ambos, QDate(2025, 11, 1), QDate(2025, 11, 30), {{n18, atrasado}, {n20, ""}}, {},
         {{false, n18, n18, n18, "DS", "IC", nullptr, ""}, {false, n18, n18, n18, "AT", "I", nullptr, ""}},
         {{"DSR", n18, 0}, {"AtrasosCompensado", n18, 0}, {"AtrasosAbonados", n18, 45}, {"Atrasos", n18, 0},
          {"DSR", n20, 100}, {"DSREmHoras", n20, 720}, {"Faltas", n20, 100}},
         {}, {}, {{n18, n18}, {n16, n22}}},
        // The last entry that carries a code sets the day's; one without leaves it.
        {"absent Wed 26 Nov: the rest whole with no code, then the absence whole with code 12", falta,
         QDate(2025, 11, 1), QDate(2025, 11, 30), {{n26, ""}}, {},
         {{false, n23, n29, n26, "DS", "I", nullptr, ""}, {false, n23, n29, n26, "FA", "I", nullptr, "12"}},
         {{"Faltas", n26, 0}, {"FaltasAbonadas", n26, 100}, {"DSR", n26, 0}, {"DSRAbonado", n26, 0},
          {"Justificativa", n26, 1200}},
         {}, {}, {{n23, n29}}},
        {"late Mon 29 Apr and Thu 2 May: 00:10 of Monday's lateness to the bank with code 12, then the rest whole "
         "with none",
         atraso, QDate(2024, 4, 1), QDate(2024, 5, 31), {{a29, "08.30 12.00 13.00 17.00"}, {m2, "08.30 12.00 13.00 17.00"}},
         {},
         {{false, a28, m4, a29, "AT", "HB", "00:10", "12"}, {false, a28, m4, a29, "DS", "I", nullptr, ""}},
         {{"Atrasos", a29, 20}, {"AtrasosBH", a29, 10}, {"DSR", a29, 0}, {"DSRAbonado", a29, 100},
          {"DSREmHorasAbonado", a29, 720}, {"Justificativa", a29, 1200}, {"DSR", m2, 0}, {"Atrasos", m2, 30}},
         {}, {"20240429 ATRASOS 10 0"}, {{a28, m4}, {QDate(2024, 4, 1), QDate(2024, 4, 30)}}},
        // The holiday stays lost while Tuesday's lateness costs the rest, and stays excused.
        {"late Mon 30 and Tue 31 Dec, holiday Fri 3 Jan: its charge excused, then Monday's lateness to the bank",
         atraso, QDate(2024, 12, 1), QDate(2025, 1, 31),
         {{d30, "08.10 12.00 13.00 17.00"}, {d31, atrasado}}, j3,
         {{false, j1, j31, j3, "FA", "I", nullptr, ""}, {false, d30, j31, d30, "AT", "IB", nullptr, "12"}},
         {{"Faltas", j3, 0}, {"FaltasEmHoras", j3, 0}, {"FaltasAbonadas", j3, 100},
          {"FaltasEmHorasAbonadas", j3, 720}, {"Atrasos", d30, 0}, {"AtrasosBH", d30, 10}, {"Atrasos", d31, 45}},
         {}, {"20241230 ATRASOS 10 0"}, {{d29, j4}, {j1, j31}, {QDate(2024, 12, 1), QDate(2024, 12, 31)}}},
        // The holiday the entry reached was no longer lost once the week was decided: it keeps
        // its own code and text.
        {"absent Thu 30 Apr, Mon 4 and Tue 5 May, holiday Fri 1 May: a collective entry over 30 Apr - 4 May",
         falta, QDate(2026, 4, 1), QDate(2026, 5, 31), {{b30, ""}, {y4, ""}, {y5, ""}}, y1,
         {{true, b30, y4, {}, "FA", "I", nullptr, "12"}},
         {{"Faltas", y1, 0}, {"FaltasAbonadas", y1, 0}, {"FaltasEmHorasAbonadas", y1, 0}, {"Faltas", b30, 0},
          {"FaltasAbonadas", b30, 100}, {"FaltasAbonadas", y4, 100}, {"Faltas", y5, 100}},
         {{"Justificativa", y1, "0"}, {"Observacoes", y1, "FERIADO"}, {"Justificativa", b30, "12"}},
         {}, {{b30, y4}, {b26, y2}, {y3, y9}, {y1, y31}}},
        // A collective compensation of the lost holiday's charge, then the holiday's overtime
        // excused with no code: the compensation stays.
        {"absent Fri 5 Dec, holiday Sat 6 worked 08-12: collective 00:30 compensated, then Saturday's overtime",
         falta, QDate(2025, 11, 1), z31, {{z5, ""}, {z6, "08.00 12.00"}}, z6,
         {{true, z5, z6, {}, "FA", "HC", "00:30", "12"}, {false, z3, z6, z6, "HE", "I", nullptr, ""}},
         {{"Faltas", z6, 93}, {"FaltasEmHoras", z6, 650}, {"AtrasosCompensado", z6, 30},
          {"HorasExtrasAbonadas", z6, 400}, {"HorasExtras", z6, 0}},
         {}, {}, {{z3, z6}, {z7, z6}, {z1, z31}}},
        // The charge stands on the day of the operator's entry of the rest while that day's own
        // absence still costs it: Tuesday's new lateness moves neither the rest nor its bank part.
        {"absent Thu 6 Aug 2026 (the rest), 07:00 of it to the bank; then Tue 4's exit corrected to 15:30",
         ambos, QDate(2026, 8, 1), QDate(2026, 8, 31), {{g6, ""}}, {},
         {{false, g2, g8, g6, "DS", "HB", "07:00", ""}},
         {{"DSRBH", g6, 700}, {"Faltas", g6, 100}, {"Atrasos", g4, 130}, {"AtrasosSai", g4, 130}, {"DSR", g4, 0},
          {"DSREmHoras", g4, 0}, {"DSRBH", g4, 0}},
         {}, {"20260806 DSR 700 0"}, {{g2, g8}, {g1, g4}, {g1, QDate(2026, 8, 31)}},
         {{g4, "08.00 12.00 13.00 15.30", g1, g4}}},
        // Monday's lateness excused: the first day whose lateness now stands carries the rest.
        {"late 0.45 Mon 29 Sep 2025 (the rest), excused whole; then Thu 2 Oct's exit corrected to 16:00", atraso,
         QDate(2025, 9, 1), QDate(2025, 11, 30), {{s29, atrasado}}, {},
         {{false, s28, o4, s29, "AT", "I", nullptr, ""}},
         {{"Atrasos", s29, 0}, {"AtrasosAbonados", s29, 45}, {"DSR", s29, 0}, {"DSREmHoras", s29, 0},
          {"Atrasos", o2, 100}, {"DSR", o2, 100}, {"DSREmHoras", o2, 720}},
         {}, {}, {{s28, o4}, {QDate(2025, 9, 1), QDate(2025, 9, 30)}, {QDate(2025, 10, 1), QDate(2025, 11, 30)}},
         {{o2, "08.00 12.00 13.00 16.00", QDate(2025, 10, 1), QDate(2025, 11, 30)}}},
        // Tolerance 20: Wednesday's 0.20 alone is tolerated, Friday's 0.45 takes the week past it.
        {"tolerance 20: late 0.30 Mon 29 Dec 2025 (the rest), 0.20 Wed 31, 0.45 Fri 2 Jan; Monday corrected",
         atraso20, QDate(2025, 12, 1), QDate(2026, 1, 31),
         {{c29, "08.30 12.00 13.00 17.00"}, {c31, "08.20 12.00 13.00 17.00"}, {i2, atrasado}}, {}, {},
         {{"Atrasos", c29, 0}, {"DSR", c29, 0}, {"Atrasos", c31, 20}, {"DSR", c31, 0}, {"DSREmHoras", c31, 0},
          {"Atrasos", i2, 45}, {"DSR", i2, 100}, {"DSREmHoras", i2, 720}},
         {}, {}, {{c28, i3}, {QDate(2025, 12, 1), QDate(2025, 12, 31)}, {QDate(2026, 1, 1), QDate(2026, 1, 31)}},
         {{c29, "08.00 12.00 13.00 17.00", QDate(2025, 12, 1), QDate(2025, 12, 31)}}},
        // Monday excused with a code is passed over by the recalculation, which still moves the
        // charge to Thursday, the day of the entry of the rest that now costs it, with its bank part.
        {"late 0.45 Mon 2 Mar 2026 (the rest), 00:10 excused with code 12; the rest to the bank on Thu 5, not "
         "late; then Thursday's entry corrected to 08:12",
         atraso, r1, r31, {{r2, atrasado}}, {},
         {{false, r1, r7, r2, "AT", "H", "00:10", "12"}, {true, r5, r5, {}, "DS", "IB", nullptr, "12"}},
         {{"Atrasos", r2, 35}, {"AtrasosAbonados", r2, 10}, {"DSR", r2, 0}, {"DSREmHoras", r2, 0},
          {"Justificativa", r2, 1200}, {"Atrasos", r5, 12}, {"DSR", r5, 0}, {"DSREmHoras", r5, 0},
          {"DSRBH", r5, 720}, {"Justificativa", r5, 1200}},
         {}, {"20260305 DSR 720 0"}, {{r1, r7}, {r1, r31}},
         {{r5, "08.12 12.00 13.00 17.00", r1, r31}}},
        // Tolerance 20, April recalculated: May's days of the week stand as stored, where a later
        // entry with a code left nothing (no code); Thursday's 0.17 alone is tolerated, but with
        // Friday's 0.14 it costs the rest, which the day of the entry of the rest takes.
        {"tolerance 20: late 0.14 Fri 1 May 2026 (the rest); 02:00 of the rest compensated on Thu 30 Apr, not late, "
         "then Friday's absence excused with code 12; then Thursday's entry corrected to 08:17 and April recalculated",
         atraso20, QDate(2026, 4, 1), y31, {{y1, "08.14 12.00 13.00 17.00"}}, {},
         {{true, b30, b30, {}, "DS", "HC", "02:00", "12"}, {true, y1, y1, {}, "FA", "I", nullptr, "12"}},
         {{"Atrasos", b30, 17}, {"DSR", b30, 73}, {"DSREmHoras", b30, 520}, {"DSRCompensado", b30, 200},
          {"AtrasosCompensado", b30, 200}, {"Justificativa", b30, 1200}, {"Atrasos", y1, 14}, {"DSR", y1, 0},
          {"DSREmHoras", y1, 0}, {"Justificativa", y1, 0}},
         {}, {}, {{b26, y2}, {QDate(2026, 4, 1), b30}, {y1, y31}},
         {{b30, "08.17 12.00 13.00 17.00", QDate(2026, 4, 1), b30}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        limpa();
        gConexao.exec(QStringLiteral("UPDATE dnvRegrasApontamento SET %1, HorasDescontarDSR = NULL WHERE CodigoRegra = 1")
                          .arg(QString::fromLatin1(c.regra)));
        importa(c.de, c.ate, c.ponto, c.feriado);
        if (HasFatalFailure()) return;
        ui::ScriptedDialogs s;
        FrmJustificarApontamento* j = nullptr;
        std::pair<QDate, QDate> aberto;
        for (const Correcao& p : c.correcoes) {
            if (p.coletivo) {
                coletivo(p);
            } else {
                if (!j || aberto != std::pair{p.de, p.ate}) {
                    limpaJanelas();
                    j = abreIndividual(p.de, p.ate);
                    ASSERT_NE(j, nullptr);
                    aberto = {p.de, p.ate};
                }
                abona(j, {false, p.dia, p.ocorrencia, p.modo, p.horas}, QString::fromLatin1(p.codigo));
            }
            if (HasFatalFailure()) return;
        }
        std::map<QDate, const char*> ponto = c.ponto;
        for (const Marcacoes& m : c.marcacoes) {
            limpaJanelas();
            j = nullptr;
            ponto[m.dia] = m.ponto;
            const QStringList p = QString::fromLatin1(m.ponto).split(u' ', Qt::SkipEmptyParts);
            for (int i = 0; i < p.size(); ++i)
                gConexao.exec(QStringLiteral("UPDATE dnvApontamentos SET Apont%1 = ?, ApontOrig%1 = ? WHERE "
                                             "CodigoEmpregado = 123 AND DataApontamento = ?")
                                  .arg(i + 1, 2, 10, QLatin1Char('0')),
                              {p[i], p[i], m.dia.toString(QStringLiteral("yyyyMMdd"))});
            escreveArquivo(c.de, c.ate, ponto, c.feriado);
            processa("2", m.de, m.ate);
            if (HasFatalFailure()) return;
        }
        EXPECT_EQ(s.messages(), QStringList());
        EXPECT_EQ(s.expectNoMore(), std::string());
        confere(c.esperados);
        for (const TextoEsperado& t : c.textos)
            EXPECT_EQ(texto(t.coluna, t.dia).toStdString(), t.texto) << t.coluna << ' ' << t.dia.toString().toStdString();
        EXPECT_EQ(movimentos(), c.banco);
        limpaJanelas();
        dura(c.periodos);
    }
}

// Wednesday 6 Mar worked 08-12 on a holiday or a day off, its overtime excused whole: the text
// the day keeps, as the window leaves it and as mode "2" and mode "1" over the week leave it.
// The day's kind leads a typed observation (unless the observation already starts with it); a
// coded entry with no observation leaves the kind's text alone; an entry without a code leaves
// the day's text as the import wrote it.
TEST_F(DbUmaSemanaUmResultado, TheDayKindStaysBeforeTheEntrysObservation) {
    struct Caso {
        const char* nome;
        char marca;  // 'F' holiday, 'D' day off
        bool coletivo;
        const char* codigo;
        const char* observacao;
        const char* texto;
        const char* justificativa;
    };
    const Caso casos[] = {
        {"holiday, code 12, typed", 'F', false, "12", "CONSULTA MEDICA", "FERIADO CONSULTA MEDICA", "12"},
        {"day off, code 12, typed", 'D', false, "12", "CONSULTA MEDICA", "FOLGA CONSULTA MEDICA", "12"},
        {"holiday, code 12, already led by the kind", 'F', false, "12", "FERIADO MUNICIPAL", "FERIADO MUNICIPAL",
         "12"},
        {"day off, code 12, already led by the kind", 'D', false, "12", "FOLGA COMPENSADA", "FOLGA COMPENSADA", "12"},
        {"holiday, code 12, the description left", 'F', false, "12", nullptr, "FERIADO ATESTADO", "12"},
        {"holiday, code 12, no observation", 'F', false, "12", "", "FERIADO", "12"},
        {"day off, code 12, no observation", 'D', false, "12", "", "FOLGA", "12"},
        {"holiday, no code, typed", 'F', false, "", "CONSULTA MEDICA", "FERIADO", "0"},
        {"holiday, collective, code 12, 30 characters typed", 'F', true, "12", "COMPARECIMENTO AO FORUM CIVEL",
         "FERIADO COMPARECIMENTO AO FORU", "12"},
        {"day off, collective, code 12, typed", 'D', true, "12", "CONSULTA MEDICA", "FOLGA CONSULTA MEDICA", "12"},
        {"holiday, collective, code 12, no observation", 'F', true, "12", "", "FERIADO", "12"},
        {"day off, collective, code 12, the description left", 'D', true, "12", nullptr, "FOLGA ATESTADO", "12"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        limpa();
        gConexao.exec("DELETE FROM dnvEscalaFolga");
        if (c.marca == 'D')
            gConexao.exec("INSERT INTO dnvEscalaFolga (CodigoEmpresa, CodigoEmpregado, DataFolga) "
                          "VALUES (1, 123, '20240306')");
        importa(kDom, kSab, {{kQua, "08.00 12.00"}}, c.marca == 'F' ? kQua : QDate());
        if (HasFatalFailure()) return;
        ASSERT_EQ(texto("Observacoes", kQua).toStdString(), c.marca == 'F' ? "FERIADO" : "FOLGA");
        ASSERT_EQ(centavos("HorasExtras", kQua), 400);
        ui::ScriptedDialogs s;
        const Correcao p{c.coletivo, kDom, kSab, kQua, "HE", "I", nullptr, c.codigo};
        if (c.coletivo) {
            coletivo(p, c.observacao);
        } else {
            FrmJustificarApontamento* j = abreIndividual(kDom, kSab);
            ASSERT_NE(j, nullptr);
            abona(j, {false, kQua, "HE", "I"}, QString::fromLatin1(c.codigo), c.observacao);
        }
        if (HasFatalFailure()) return;
        EXPECT_EQ(s.messages(), QStringList());
        EXPECT_EQ(s.expectNoMore(), std::string());
        EXPECT_EQ(centavos("HorasExtrasAbonadas", kQua), 400);
        EXPECT_EQ(texto("Observacoes", kQua).toStdString(), c.texto);
        EXPECT_EQ(texto("Justificativa", kQua).toStdString(), c.justificativa);
        limpaJanelas();
        dura({{kDom, kSab}});
    }
    gConexao.exec("DELETE FROM dnvEscalaFolga");
}

} // namespace casospelajanela

namespace casospelajanela {

// Holiday Fri 29 Mar 2024, nothing punched in the file: 08:00 and 12:00 included in the punch
// window with justification 3 ('M'); the excuse window on that day with no occurrence, "Não",
// justification 2 and an observation ('J'); mode "2" of the week ('2'), the same with
// "Limpa Justificativas (Abonos)" ticked ('L'), mode "1" ('1'). Worked 08-12 on a holiday is
// 4.00 worked and 4.00 overtime; the justification itself takes nothing away, but a day that
// carries one before its punches are in is passed over by mode "2" and keeps the import's
// zeros until the box is ticked or the week imported again.
TEST_F(DbUmaSemanaUmResultado, AHolidayWorkedThroughThePunchWindowAndAJustification) {
    const QDate dom(2024, 3, 24), sex(2024, 3, 29), sab(2024, 3, 30);
    struct Depois {
        char passo;
        qint64 trabalhadas, extras;
        const char* justificativa;
    };
    struct Caso {
        const char* nome;
        std::vector<Depois> passos;
    };
    const Caso casos[] = {
        {"punches, recalculation, then the justification",
         {{'M', 0, 0, "0"}, {'2', 400, 400, "0"}, {'J', 400, 400, "2"}, {'2', 400, 400, "2"}, {'1', 400, 400, "0"}}},
        {"the justification first, then the punches",
         {{'J', 0, 0, "2"}, {'M', 0, 0, "2"}, {'2', 0, 0, "2"}, {'L', 400, 400, "0"}, {'2', 400, 400, "0"},
          {'1', 400, 400, "0"}}},
    };
    gConexao.exec("INSERT INTO dnvJustificativas (CodigoJustificativa, Descricao) VALUES (2, 'Servico externo')");
    gConexao.exec("INSERT INTO dnvJustificativas (CodigoJustificativa, Descricao) VALUES (3, 'Esquecimento')");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        limpa();
        importa(dom, sab, {}, sex);
        if (HasFatalFailure()) return;
        ui::ScriptedDialogs s;
        for (const Depois& d : c.passos) {
            SCOPED_TRACE(std::string("after ") + d.passo);
            if (d.passo == 'M') {
                principal->ClicaMenu(QStringLiteral("MnuManutencaoHorarios"));
                auto* h = qobject_cast<FrmHorariosTrabalhados*>(JanelaAberta("FrmHorariosTrabalhados"));
                ASSERT_NE(h, nullptr);
                h->dtpDataInicial->setDate(dom);
                h->dtpDataFinal->setDate(sab);
                h->cmdEntrar->click();
                h->txtCodigo->setEditText(QStringLiteral("   123-ANA"));
                h->txtCodigo_LostFocus();
                ASSERT_EQ(h->DataGrid1->rowCount(), 7);
                ASSERT_EQ(h->DataGrid1->item(5, 2)->text(), QStringLiteral("29/03/2024"));
                h->DataGrid1_RowClick(5);
                for (int k : {0, 1}) {
                    h->txtApontTrat[k]->setText(QString::fromLatin1(k == 0 ? "08:00" : "12:00"));
                    h->lstJustif01[k]->setEditText(QStringLiteral("   3-Esquecimento"));
                    h->lstJustif01_LostFocus(k);
                }
                h->cmdGravaAlteracao->click();
                principal->ClicaBarraFer(QStringLiteral("BtnConfirmar"));
                limpaJanelas();
                EXPECT_EQ(texto("Apont02", sex).toStdString(), "12.00");
                EXPECT_EQ(texto("ApontJus02", sex).toStdString(), "3");
            } else if (d.passo == 'J') {
                FrmJustificarApontamento* j = abreIndividual(dom, sab);
                ASSERT_NE(j, nullptr);
                j->dtpDataApontamento->setDate(sex);
                j->dtpDataApontamento_LostFocus();
                ASSERT_TRUE(j->optAbonaNao->isChecked());
                ASSERT_TRUE(j->chkAbonaIntegral->isChecked());
                j->lstJustificativa->setEditText(QStringLiteral("2"));
                j->lstJustificativa_LostFocus();
                j->txtObservacao->setText(QStringLiteral("OBS NO FERIADO"));
                j->cmdConfirmaAbono->click();
                limpaJanelas();
                EXPECT_EQ(texto("Observacoes", sex).toStdString(), "FERIADO OBS NO FERIADO");
            } else {
                processa(d.passo == '1' ? "1" : "2", dom, sab, d.passo == 'L');
                if (HasFatalFailure()) return;
            }
            EXPECT_EQ(centavos("HorasTrabalhadas", sex), d.trabalhadas);
            EXPECT_EQ(centavos("HorasExtras", sex), d.extras);
            EXPECT_EQ(texto("Justificativa", sex).toStdString(), d.justificativa);
        }
        EXPECT_EQ(s.shown(), (QStringList{QStringLiteral("Marcações gravadas: os valores do dia mudam no próximo "
                                                         "cálculo do período."),
                                          QStringLiteral("Fim da tabela de empregados !")}));
        EXPECT_EQ(s.expectNoMore(), std::string());
    }
}

} // namespace casospelajanela
