#include "FrmEmpresasApontamento.h"
#include "ControlesCadastro.h"
#include "FrmRelEmpresasApontamento.h"
#include "RegrasEmpresa.h"
#include "database/RegistrosVinculados.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/Twips.h"
#include "core/EmpresaCorrente.h"
#include "core/Globals.h"
#include "core/ListasPermitidas.h"
#include "shell/MDIPrincipalPonto.h"
#include "core/Numeros.h"
#include "shell/Spool.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

constexpr int kLarguraLista = 1935;
constexpr int kLarguraListaAberta = 4035;
constexpr int kEsquerdaLista[3] = {180, 2280, 4380};

JanelaCadastro::Configuracao configuracaoEmpresas() {
    JanelaCadastro::Configuracao c;
    c.nome = QStringLiteral("FrmEmpresasApontamento");
    c.titulo = QStringLiteral("Empresas");
    c.tabela = QStringLiteral("dnvEmpresas");
    c.chave = QStringLiteral("Codigo");
    c.colunaBusca = QStringLiteral("RazaoSocial");
    c.posicaoPermissao = 52;
    c.rotina = QStringLiteral("01");
    c.opcao = QStringLiteral("031");
    c.mensagemDuplicada = QStringLiteral("Empresa já Cadastrada!");
    c.tituloExclusao = QStringLiteral("Empresas");
    c.tituloGrade = QStringLiteral("Empresas");
    c.alturaFicha = 6495;
    c.alturaGrade = 6495;
    c.largura = 7530;
    auto col = [&c](const char* titulo, const char* campo) {
        c.colunasGrade.append({QString::fromUtf8(titulo), QString::fromLatin1(campo)});
    };
    col("Código", "Codigo");
    col("Razão Social", "RazaoSocial");
    col("CNPJ/CEI", "TipoInscricao");
    col("Núm.Inscrição", "NumInscricao");
    col("Ativ.Econômica", "AtividadeEconomica");
    col("Endereço", "Endereco");
    col("Número", "Numero");
    col("Complemento", "Complemento");
    col("Bairro", "Bairro");
    col("CEP", "CEP");
    col("Munícipio", "Municipio");
    col("Estado", "Estado");
    col("Fone", "Fone");
    col("Fax", "Fax");
    col("Responsável", "Responsavel");
    col("CPF Responsável", "CPFResponsavel");
    col("Internet", "Internet");
    for (int k = 1; k <= 6; ++k) {
        c.colunasGrade.append({QStringLiteral("EOTam%1").arg(k), QStringLiteral("EOTam%1").arg(k)});
        c.colunasGrade.append(
            {QStringLiteral("EODescricao%1").arg(k), QStringLiteral("EODescricao%1").arg(k)});
    }
    for (const char* n : {"DiretorioApontamento", "DiretorioFotos", "DiretorioImpressaoRapida",
                          "ApontamentoInicio", "ApontamentoFim", "HorarioApontamento",
                          "RegraApontamento", "EventoApontamento"})
        col(n, n);
    return c;
}

QLineEdit* caixa(QWidget* pai, const char* nome, int limite, int l, int t, int w, int h = 315) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(limite);
    e->setGeometry(ui::twipsRect(l, t, w, h));
    return e;
}

ui::MaskedEdit* mascarada(QWidget* pai, const char* nome, const QString& mascara, int l, int t,
                          int w) {
    auto* e = new ui::MaskedEdit(mascara, pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setGeometry(ui::twipsRect(l, t, w, 315));
    e->clear();
    return e;
}

QLabel* rotulo(QWidget* pai, const QString& texto, int l, int t, int w, const char* nome = nullptr) {
    auto* r = new QLabel(texto, pai);
    if (nome) r->setObjectName(QString::fromLatin1(nome));
    r->setGeometry(ui::twipsRect(l, t, w, 255));
    return r;
}

QGroupBox* moldura(QWidget* pai, const QString& titulo, int l, int t, int w, int h) {
    auto* g = new QGroupBox(titulo, pai);
    g->setGeometry(ui::twipsRect(l, t, w, h));
    return g;
}

// A pick list that says when its list is about to open.
class ListaCodigos : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> aoAbrir;
    void showPopup() override {
        if (aoAbrir) aoAbrir();
        QComboBox::showPopup();
    }
};

} // namespace

FrmEmpresasApontamento::FrmEmpresasApontamento(QWidget* parent)
    : JanelaCadastro(configuracaoEmpresas(), parent) {
    montaTela();
    Carrega();
}

FrmEmpresasApontamento::~FrmEmpresasApontamento() = default;

void FrmEmpresasApontamento::montaTela() {
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(ui::twipsRect(60, 60, 7410, 6360));
    auto* aba0 = new QWidget;
    auto* aba1 = new QWidget;
    SSTab1->addTab(aba0, QStringLiteral("Dados Gerais"));
    SSTab1->addTab(aba1, QStringLiteral("Endereço"));

    // Tab 0: identity, structure definition, time-keeping defaults.
    QGroupBox* dados = moldura(aba0, QStringLiteral("Dados Cadastrais"), 120, 60, 7080, 1980);
    rotulo(dados, QStringLiteral("Código"), 120, 300, 1000);
    txtCodigo = mascarada(dados, "txtCodigo", kMascaraCodigoEmpresa, 120, 540, 735);
    rotulo(dados, QStringLiteral("Razão Social"), 1020, 300, 3000);
    txtRazaoSocial = caixa(dados, "txtRazaoSocial", 40, 1020, 540, 5880);
    txtRazaoSocial->setStyleSheet(QStringLiteral("background-color: #FFFFC0"));
    QGroupBox* tipo = moldura(dados, QStringLiteral("Tipo de Inscrição"), 120, 960, 1800, 900);
    OptCNPJ = new QCheckBox(QStringLiteral("CNPJ"), tipo);
    OptCNPJ->setObjectName(QStringLiteral("OptCNPJ"));
    OptCNPJ->setGeometry(ui::twipsRect(120, 300, 800, 300));
    OptCEI = new QCheckBox(QStringLiteral("CEI"), tipo);
    OptCEI->setObjectName(QStringLiteral("OptCEI"));
    OptCEI->setGeometry(ui::twipsRect(960, 300, 760, 300));
    rotulo(dados, QStringLiteral("Número de Inscrição"), 2040, 1020, 2400);
    txtInscricao = mascarada(dados, "txtInscricao", kMascaraCNPJ, 2040, 1260, 2400);
    rotulo(dados, QStringLiteral("Atividade Econômica"), 4560, 1020, 2000);
    txtAtividadeEconomica = caixa(dados, "txtAtividadeEconomica", 7, 4560, 1260, 1200);

    QGroupBox* estrutura =
        moldura(aba0, QStringLiteral("Estrutura Organizacional (Departamento, Seção, Setor, etc.)"),
                120, 2100, 7080, 1860);
    for (int coluna = 0; coluna < 2; ++coluna) {
        const int x = 120 + coluna * 3540;
        rotulo(estrutura, QStringLiteral("Tam."), x + 900, 240, 500);
        rotulo(estrutura, QStringLiteral("Descrição"), x + 1440, 240, 1500);
    }
    for (int k = 0; k < 6; ++k) {
        const int x = 120 + (k / 3) * 3540;
        const int y = 540 + (k % 3) * 420;
        rotulo(estrutura, QStringLiteral("Nível %1:").arg(k + 1), x, y + 30, 840);
        txtEOTamanho[k] = caixa(estrutura, "", 2, x + 900, y, 450);
        txtEOTamanho[k]->setObjectName(NomeIndexado("txtEOTamanho", k));
        txtEODescricao[k] = caixa(estrutura, "", 15, x + 1440, y, 1800);
        txtEODescricao[k]->setObjectName(NomeIndexado("txtEODescricao", k));
    }
    txtEOTamanho[0]->setStyleSheet(QStringLiteral("background-color: #FFFFC0"));
    txtEODescricao[0]->setStyleSheet(QStringLiteral("background-color: #FFFFC0"));

    QGroupBox* apontamento = moldura(aba0, QStringLiteral("Apontamento"), 120, 4020, 7080, 1020);
    const char* nomesRotulo[3] = {"Label1(109)", "Label1(110)", "Label1(111)"};
    for (int k = 0; k < 3; ++k) {
        lblApontamento[k] = rotulo(apontamento, ListaDeApontamento(k).titulo, kEsquerdaLista[k],
                                   300, 1500, nomesRotulo[k]);
        auto* lista = new ListaCodigos(apontamento);
        lista->setObjectName(ListaDeApontamento(k).nome);
        lista->setEditable(true);
        lista->setInsertPolicy(QComboBox::NoInsert);
        lista->setGeometry(ui::twipsRect(kEsquerdaLista[k], 540, kLarguraLista, 315));
        lista->aoAbrir = [this, k] { lstApontamento_DropDown(k); };
        lstApontamento[k] = lista;
    }

    Frame17 = moldura(aba0, QStringLiteral("Aguarde ..."), 720, 720, 5400, 1200);
    Frame17->setObjectName(QStringLiteral("Frame17"));
    Label34 = rotulo(Frame17, QString(), 120, 300, 5100, "Label34");
    ProgressBar1 = new QProgressBar(Frame17);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(ui::twipsRect(120, 660, 5100, 300));
    Frame17->hide();

    // Tab 1: address, contact, folders.
    QGroupBox* endereco = moldura(aba1, QStringLiteral("Endereço"), 120, 60, 7080, 3240);
    rotulo(endereco, QStringLiteral("Endereço"), 120, 240, 3000);
    txtEndereco = caixa(endereco, "txtEndereco", 40, 120, 480, 4200);
    rotulo(endereco, QStringLiteral("Número"), 4440, 240, 1000);
    txtNumero = caixa(endereco, "txtNumero", 10, 4440, 480, 1080);
    rotulo(endereco, QStringLiteral("Complemento"), 5640, 240, 1300);
    txtComplemento = caixa(endereco, "txtComplemento", 10, 5640, 480, 1300);
    rotulo(endereco, QStringLiteral("Bairro"), 120, 840, 3000);
    txtBairro = caixa(endereco, "txtBairro", 30, 120, 1080, 3000);
    rotulo(endereco, QStringLiteral("CEP"), 3240, 840, 1000);
    txtCEP = mascarada(endereco, "txtCEP", kMascaraCEP, 3240, 1080, 1100);
    rotulo(endereco, QStringLiteral("Cidade"), 4440, 840, 1500);
    txtCidade = caixa(endereco, "txtCidade", 30, 4440, 1080, 1900);
    rotulo(endereco, QStringLiteral("UF"), 6420, 840, 500);
    lstEstado = new QComboBox(endereco);
    lstEstado->setObjectName(QStringLiteral("lstEstado"));
    lstEstado->setEditable(true);
    lstEstado->setInsertPolicy(QComboBox::NoInsert);
    lstEstado->setGeometry(ui::twipsRect(6420, 1080, 600, 315));
    rotulo(endereco, QStringLiteral("Telefone"), 120, 1440, 1400);
    txtFone = mascarada(endereco, "txtFone", kMascaraFone, 120, 1680, 1400);
    rotulo(endereco, QStringLiteral("Fax"), 1620, 1440, 1400);
    txtFax = mascarada(endereco, "txtFax", kMascaraFone, 1620, 1680, 1400);
    rotulo(endereco, QStringLiteral("Responsável"), 3120, 1440, 2000);
    txtResponsavel = caixa(endereco, "txtResponsavel", 80, 3120, 1680, 3840);
    rotulo(endereco, QStringLiteral("CPF do Responsável"), 120, 2040, 2000);
    txtCPFResponsavel = mascarada(endereco, "txtCPFResponsavel", kMascaraCPF, 120, 2280, 1700);
    rotulo(endereco, QStringLiteral("Endereço Internet (e-mail)"), 1920, 2040, 3000);
    txtInternet = caixa(endereco, "txtInternet", 60, 1920, 2280, 5040);

    QGroupBox* pastas = moldura(
        aba1, QStringLiteral("Diretórios (Pastas) para Gravação / Leitura dos Arquivos"), 120, 3360,
        7080, 1620);
    const QString opcoes[3] = {QStringLiteral("Pasta Padrão"), QStringLiteral("Fotos"),
                               QStringLiteral("Caminho para Impressão Rápida")};
    const int xs[3] = {120, 1800, 3240};
    for (int i = 0; i < 3; ++i) {
        OptDiretorio[i] = new QRadioButton(opcoes[i], pastas);
        OptDiretorio[i]->setObjectName(NomeIndexado("OptDiretorio", i));
        OptDiretorio[i]->setGeometry(ui::twipsRect(xs[i], 300, i == 2 ? 3300 : 1600, 300));
        connect(OptDiretorio[i], &QRadioButton::clicked, this, [this, i] { OptDiretorio_Click(i); });
        txtDiretorio[i] = caixa(pastas, "", 300, 1080, 840, 4800);
        txtDiretorio[i]->setObjectName(NomeIndexado("txtDiretorio", i));
    }
    rotulo(pastas, QStringLiteral("Diretório:"), 120, 870, 900);
    cmdProcurarArquivo = new QPushButton(QStringLiteral("Procurar"), pastas);
    cmdProcurarArquivo->setObjectName(QStringLiteral("cmdProcurarArquivo"));
    cmdProcurarArquivo->setGeometry(ui::twipsRect(5940, 810, 1020, 375));
    connect(cmdProcurarArquivo, &QPushButton::clicked, this, [this] { cmdProcurarArquivo_Click(); });
    OptDiretorio[0]->setChecked(true);
    txtDiretorio[1]->hide();
    txtDiretorio[2]->hide();

    // The two inscription kinds answer each other's clicks.
    connect(OptCEI, &QCheckBox::clicked, this, [this] { OptCNPJ->setChecked(!OptCEI->isChecked()); });
    connect(OptCNPJ, &QCheckBox::clicked, this, [this] { OptCEI->setChecked(!OptCNPJ->isChecked()); });
    for (int k = 0; k < 6; ++k) {
        connect(txtEOTamanho[k], &QLineEdit::textEdited, this, [this, k] { txtEOTamanho_Change(k); });
        connect(txtEODescricao[k], &QLineEdit::textEdited, this,
                [this, k] { txtEODescricao_Change(k); });
    }
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtCodigo, txtInscricao, txtCPFResponsavel, lstEstado, lstApontamento[0],
             lstApontamento[1], lstApontamento[2], txtInternet, txtEndereco, SSTab1->tabBar()})
        w->installEventFilter(this);
}

bool FrmEmpresasApontamento::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        if (!FocoDoOperador(e) || emAcao() || descarregada())
            return JanelaCadastro::eventFilter(o, e);
        if (o == txtCodigo) txtCodigo_GotFocus();
        else if (o == txtInscricao) txtInscricao_GotFocus();
        else if (o == txtEndereco && SSTab1->currentIndex() != 1) SSTab1->setCurrentIndex(1);
        else if (o == SSTab1->tabBar()) {
            QWidget* primeiro = SSTab1->currentIndex() == 0 ? static_cast<QWidget*>(txtCodigo)
                                                            : static_cast<QWidget*>(txtEndereco);
            if (primeiro->isEnabled()) primeiro->setFocus();
        }
    } else {
        VerificaAoSair(e, [&] {
            if (o == txtCodigo) txtCodigo_LostFocus();
            else if (o == txtInscricao) txtInscricao_LostFocus();
            else if (o == txtCPFResponsavel) txtCPFResponsavel_LostFocus();
            else if (o == lstEstado) lstEstado_LostFocus();
            else if (o == txtInternet) txtInternet_LostFocus();
            else
                for (int k = 0; k < 3; ++k)
                    if (o == lstApontamento[k]) lstApontamento_LostFocus(k);
        });
    }
    return JanelaCadastro::eventFilter(o, e);
}

// ---------------------------------------------------------------------------------------
// Selection and key

QString FrmEmpresasApontamento::SqlPrincipal(QVariantList& valores) const {
    QString sql = QStringLiteral("Select * from dnvEmpresas ");
    const Condicao cond = CondicaoEmpresas(gEmpresasPermitidas);
    if (!cond.vazia()) {
        sql += QStringLiteral(" Where ") + cond.sql;
        valores = cond.valores;
    }
    return sql + QStringLiteral(" Order by Codigo");
}

void FrmEmpresasApontamento::MostraChave() {
    txtCodigo->setText(QString::number(mRsPrincipal.integer(QStringLiteral("Codigo")))
                           .leftJustified(4, QLatin1Char(' ')));
}

QVariant FrmEmpresasApontamento::ChaveDigitada() const {
    const int codigo = CodigoDaLista(txtCodigo->text(), 4);
    return codigo > 0 ? QVariant(codigo) : QVariant();
}

QString FrmEmpresasApontamento::TextoBusca() const { return txtRazaoSocial->text().trimmed(); }

QString FrmEmpresasApontamento::ChaveAuditoria() const {
    return QString::number(mRsPrincipal.integer(QStringLiteral("Codigo")));
}

QWidget* FrmEmpresasApontamento::CampoChave() const { return txtCodigo; }
QWidget* FrmEmpresasApontamento::PrimeiroCampoAlteracao() const { return txtRazaoSocial; }

void FrmEmpresasApontamento::PrimeiraAba() { SSTab1->setCurrentIndex(0); }

// A field refused on the tab not shown brings its tab forward, so that what the operator
// types next goes where it can be seen.
void FrmEmpresasApontamento::focaCampo(QWidget* campo) {
    for (int i = 0; i < SSTab1->count(); ++i)
        if (SSTab1->widget(i)->isAncestorOf(campo) && SSTab1->currentIndex() != i)
            SSTab1->setCurrentIndex(i);
    campo->setFocus();
}

void FrmEmpresasApontamento::PreparaProcura() {
    txtCodigo->setEnabled(true);
    txtRazaoSocial->setEnabled(true);
}

void FrmEmpresasApontamento::txtCodigo_GotFocus() {
    if (SSTab1->currentIndex() != 0) SSTab1->setCurrentIndex(0);
}

void FrmEmpresasApontamento::txtCodigo_LostFocus() { VerificaDuplicidade(); }

// The look-up covers every company; an existing one outside the user's list is not shown.
void FrmEmpresasApontamento::MostraCamposConsulta() {
    if (mRsConsulta.recordCount() == 0) return;
    const int codigo = mRsConsulta.integer(QStringLiteral("Codigo"));
    bool naSelecao = false;
    const int posicao = mRsPrincipal.position();
    if (mRsPrincipal.recordCount() > 0) {
        mRsPrincipal.moveFirst();
        naSelecao = mRsPrincipal.find(QStringLiteral("Codigo"), codigo);
    }
    mRsPrincipal.setPosition(posicao);
    if (naSelecao) preencheCampos(mRsConsulta, true);
}

// ---------------------------------------------------------------------------------------
// Fields

void FrmEmpresasApontamento::preencheCampos(const db::Recordset& rs, bool consulta) {
    auto t = [&rs](const char* c) { return rs.text(QString::fromLatin1(c)); };
    txtRazaoSocial->setText(t("RazaoSocial"));
    const QString tipo = t("TipoInscricao");
    if (consulta) {
        if (rs.isNull(QStringLiteral("TipoInscricao"))) {
            OptCNPJ->setChecked(false);
            OptCEI->setChecked(false);
        } else {
            OptCNPJ->setChecked(tipo == QLatin1String("1"));
            OptCEI->setChecked(tipo != QLatin1String("1"));
        }
        txtInscricao->setMask(OptCEI->isChecked() ? QString() : kMascaraCNPJ);
        if (rs.isNull(QStringLiteral("NumInscricao"))) txtInscricao->clear();
        else txtInscricao->setText(t("NumInscricao").left(txtInscricao->mask().size()));
    } else {
        const bool cnpj = tipo.trimmed().isEmpty() || tipo == QLatin1String("1");
        OptCNPJ->setChecked(cnpj);
        OptCEI->setChecked(!cnpj);
        txtInscricao->setMask(cnpj ? kMascaraCNPJ : QString());
        txtInscricao->clear();
        if (!t("NumInscricao").trimmed().isEmpty()) txtInscricao->setText(t("NumInscricao"));
    }
    txtAtividadeEconomica->setText(t("AtividadeEconomica"));
    txtEndereco->setText(t("Endereco"));
    txtNumero->setText(t("Numero"));
    txtComplemento->setText(t("Complemento"));
    txtBairro->setText(t("Bairro"));
    txtCEP->setText(t("CEP"));
    txtCidade->setText(t("Municipio"));
    lstEstado->setEditText(t("Estado"));
    txtFone->setText(t("Fone"));
    txtFax->setText(t("Fax"));
    txtResponsavel->setText(t("Responsavel"));
    txtCPFResponsavel->setText(t("CPFResponsavel"));
    txtInternet->setText(t("Internet"));
    for (int k = 0; k < 6; ++k) {
        const int tam = rs.integer(QStringLiteral("EOTam%1").arg(k + 1));
        txtEOTamanho[k]->setText(tam == 0 ? QString() : FormataNumero(tam, QStringLiteral("##")));
        txtEODescricao[k]->setText(rs.text(QStringLiteral("EODescricao%1").arg(k + 1)));
    }
    txtDiretorio[0]->setText(t("DiretorioApontamento"));
    txtDiretorio[1]->setText(t("DIRETORIOFOTOS"));
    txtDiretorio[2]->setText(t("DiretorioImpressaoRapida"));
    if (!consulta) {
        for (int i = 0; i < 3; ++i) txtDiretorio[i]->setVisible(i == 0);
        OptDiretorio[0]->setChecked(true);
    }
    for (int k = 0; k < 3; ++k) MostraListaApontamento(k, lstApontamento[k], rs);
}

void FrmEmpresasApontamento::MostraCampos() { preencheCampos(mRsPrincipal, false); }

void FrmEmpresasApontamento::ZeraCampos() {
    txtCodigo->clear();
    txtRazaoSocial->clear();
    OptCNPJ->setChecked(false);
    OptCEI->setChecked(false);
    txtInscricao->setMask(kMascaraCNPJ);
    txtInscricao->clear();
    for (QLineEdit* e : {txtAtividadeEconomica, txtEndereco, txtNumero, txtComplemento, txtBairro})
        e->clear();
    txtCEP->clear();
    txtCidade->clear();
    LimpaLista(lstEstado);
    txtFone->clear();
    txtFax->clear();
    txtResponsavel->clear();
    txtCPFResponsavel->clear();
    txtInternet->clear();
    for (int k = 0; k < 6; ++k) {
        txtEOTamanho[k]->clear();
        txtEODescricao[k]->clear();
    }
    for (QComboBox* l : lstApontamento) LimpaLista(l);
    SSTab1->setCurrentIndex(0);
}

void FrmEmpresasApontamento::HabilitaCampos(bool h) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtCodigo, txtRazaoSocial, OptCNPJ, OptCEI, txtInscricao, txtAtividadeEconomica,
             txtEndereco, txtNumero, txtComplemento, txtBairro, txtCEP, txtCidade, lstEstado,
             txtFone, txtFax, txtResponsavel, txtCPFResponsavel, txtInternet})
        w->setEnabled(h);
    for (int k = 0; k < 6; ++k) {
        txtEOTamanho[k]->setEnabled(h);
        txtEODescricao[k]->setEnabled(h);
    }
    for (int i = 0; i < 3; ++i) {
        OptDiretorio[i]->setEnabled(h);
        txtDiretorio[i]->setEnabled(h);
        lstApontamento[i]->setEnabled(h);
    }
}

void FrmEmpresasApontamento::AjustaCamposAlteracao() {
    for (QLineEdit* e : {txtRazaoSocial, txtEndereco, txtNumero, txtComplemento, txtBairro,
                         txtCidade, txtResponsavel, txtInternet})
        e->setText(e->text().trimmed());
    for (int k = 0; k < 6; ++k) {
        txtEODescricao[k]->setText(txtEODescricao[k]->text().trimmed());
        txtEOTamanho[k]->setText(LimpaNumero(txtEOTamanho[k]->text()));
    }
    for (QLineEdit* e : txtDiretorio) e->setText(e->text().trimmed());
}

void FrmEmpresasApontamento::GravaCampos() {
    db::Recordset& rs = mRsPrincipal;
    auto s = [&rs](const char* c, const QString& v) { rs.setValue(QString::fromLatin1(c), v); };
    s("RazaoSocial", txtRazaoSocial->text());
    s("TipoInscricao", OptCEI->isChecked() ? QStringLiteral("2") : QStringLiteral("1"));
    s("NumInscricao", txtInscricao->text());
    s("AtividadeEconomica", txtAtividadeEconomica->text());
    s("Endereco", txtEndereco->text());
    s("Numero", txtNumero->text());
    s("Complemento", txtComplemento->text());
    s("Bairro", txtBairro->text());
    s("CEP", txtCEP->text());
    s("Municipio", txtCidade->text());
    s("Estado", lstEstado->currentText());
    s("Fone", txtFone->text());
    s("Fax", txtFax->text());
    s("Responsavel", txtResponsavel->text());
    s("CPFResponsavel", txtCPFResponsavel->text());
    s("Internet", txtInternet->text());
    for (int k = 0; k < 6; ++k) {
        rs.setValue(QStringLiteral("EOTam%1").arg(k + 1),
                    static_cast<int>(ConverteNumero(txtEOTamanho[k]->text(), QStringLiteral("2"))
                                         .toDouble()));
        rs.setValue(QStringLiteral("EODescricao%1").arg(k + 1), txtEODescricao[k]->text());
    }
    s("DiretorioApontamento", txtDiretorio[0]->text());
    s("DIRETORIOFOTOS", txtDiretorio[1]->text());
    s("DiretorioImpressaoRapida", txtDiretorio[2]->text());
    for (int k = 0; k < 3; ++k) GravaListaApontamento(k, lstApontamento[k], rs);
    m_impressaoRapida = txtDiretorio[2]->text();
}

// The quick-print path saved becomes the target in use when the company saved is the current
// one (or none is current): another company's path is kept for when it becomes current.
void FrmEmpresasApontamento::AposGravar() {
    if (m_impressaoRapida.trimmed().isEmpty()) return;
    if (gEmpresa == 0 || mRsPrincipal.integer(QStringLiteral("Codigo")) == gEmpresa)
        gDiretorioImpressaoRapida = m_impressaoRapida;
}

// ---------------------------------------------------------------------------------------
// Pick lists

void FrmEmpresasApontamento::CarregaListas() {
    if (lstEstado->count() > 0) return;
    Frame17->move(Frame17->x(), ui::twips(720));
    Frame17->show();
    Frame17->raise();
    Label34->setText(QStringLiteral("Carregando tabela de Estados"));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    mRsListaEstados.open(gConexao,
                         QStringLiteral("Select ") + gSqlContagem + QStringLiteral(" from dnvEstados"));
    const int qtd = mRsListaEstados.recordCount() > 0 ? mRsListaEstados.integer(QStringLiteral("Qtd"))
                                                      : 0;
    mRsListaEstados.close();
    mRsListaEstados.open(gConexao, QStringLiteral("Select * from dnvEstados Order by Sigla"));
    ProgressBar1->setMinimum(0);
    ProgressBar1->setMaximum(qtd > 0 ? qtd : 1);
    lstEstado->clear();
    int n = 0;
    for (mRsListaEstados.moveFirst(); !mRsListaEstados.eof(); mRsListaEstados.moveNext()) {
        ++n;
        if (n <= ProgressBar1->maximum()) ProgressBar1->setValue(n);
        lstEstado->addItem(mRsListaEstados.text(QStringLiteral("Sigla")));
    }

    db::Recordset* fontes[3] = {&mRsListaHorarios, &mRsListaRegras, &mRsListaEventos};
    const char* rotulos[3] = {"Carregando tabela de Horarios",
                              "Carregando tabela de Regras Apontamento",
                              "Carregando tabela de Eventos Apontamento"};
    for (int k = 0; k < 3; ++k) {
        Label34->setText(QString::fromLatin1(rotulos[k]));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The text shown stays through the refill.
        QComboBox* lista = lstApontamento[k];
        const QString texto = lista->currentText();
        CarregaListaApontamento(k, *fontes[k], lista);
        lista->setEditText(texto);
    }
    Frame17->hide();
    // A change shows the row again now that the lists are filled.
    if (mModo == QLatin1String("A")) MostraRegistro();
}

void FrmEmpresasApontamento::lstApontamento_DropDown(int k) {
    // The list opens wide over its neighbour, which hides meanwhile.
    const int vizinho = k == 2 ? 1 : k + 1;
    const int esquerda = k == 2 ? kEsquerdaLista[1] : kEsquerdaLista[k];
    lstApontamento[k]->setGeometry(ui::twips(esquerda), lstApontamento[k]->y(),
                                   ui::twips(kLarguraListaAberta), lstApontamento[k]->height());
    lstApontamento[k]->raise();
    lstApontamento[vizinho]->hide();
    lblApontamento[vizinho]->hide();
}

void FrmEmpresasApontamento::estreitaLista(int k) {
    if (lstApontamento[k]->width() != ui::twips(kLarguraListaAberta)) return;
    const int vizinho = k == 2 ? 1 : k + 1;
    lstApontamento[k]->setGeometry(ui::twips(kEsquerdaLista[k]), lstApontamento[k]->y(),
                                   ui::twips(kLarguraLista), lstApontamento[k]->height());
    lstApontamento[vizinho]->show();
    lblApontamento[vizinho]->show();
}

bool FrmEmpresasApontamento::verificaLista(int k, bool aoSair) {
    db::Recordset* fontes[3] = {&mRsListaHorarios, &mRsListaRegras, &mRsListaEventos};
    const bool rejeitado = !ConfereListaApontamento(k, lstApontamento[k], *fontes[k]);
    if (rejeitado) mCampoInvalido = true;
    estreitaLista(k);
    if (!rejeitado && aoSair && k < 2 && lstApontamento[k + 1]->isEnabled())
        lstApontamento[k + 1]->setFocus();
    return !rejeitado;
}

void FrmEmpresasApontamento::lstApontamento_LostFocus(int k) { verificaLista(k, true); }

void FrmEmpresasApontamento::lstEstado_LostFocus() {
    const QString sigla = lstEstado->currentText().left(2).toUpper();
    lstEstado->setEditText(sigla);
    if (sigla.trimmed().isEmpty()) return;
    if (!mRsListaEstados.isOpen() || mRsListaEstados.recordCount() == 0) {
        Mensagem(QStringLiteral("Nenhum Estado cadastrado!"));
        lstEstado->setEditText(QString());
        return;
    }
    mRsListaEstados.moveFirst();
    if (!mRsListaEstados.find(QStringLiteral("Sigla"), sigla)) {
        Mensagem(QStringLiteral("Sigla do Estado inválida!"));
        focaCampo(lstEstado);
        mCampoInvalido = true;
    }
}

// ---------------------------------------------------------------------------------------
// Inscription, CPF, levels, e-mail, folders

void FrmEmpresasApontamento::txtInscricao_GotFocus() {
    if (OptCNPJ->isChecked()) {
        txtInscricao->setMask(kMascaraCNPJ);
    } else if (OptCEI->isChecked()) {
        txtInscricao->setMask(QString());
        txtInscricao->setMaxLength(19);
    } else if (txtInscricao->isEnabled()) {
        Mensagem(QStringLiteral("Escolha o tipo de Incrição!"));
        OptCNPJ->setFocus();
    }
}

// The box keeps the layout of the kind ticked, also when it was never entered.
void FrmEmpresasApontamento::ajustaMascaraInscricao() {
    if (OptCNPJ->isChecked() && txtInscricao->mask() != kMascaraCNPJ) {
        txtInscricao->setMask(kMascaraCNPJ);
    } else if (OptCEI->isChecked() && !txtInscricao->mask().isEmpty()) {
        txtInscricao->setMask(QString());
        txtInscricao->setMaxLength(19);
    }
}

void FrmEmpresasApontamento::txtInscricao_LostFocus() {
    if (!OptCNPJ->isChecked() || txtInscricao->text().trimmed().isEmpty()) return;
    ajustaMascaraInscricao();
    const QString msg = MensagemCNPJ(txtInscricao->text());
    if (msg.isEmpty()) return;
    Mensagem(msg);
    txtInscricao->setFocus();
    mCampoInvalido = true;
}

void FrmEmpresasApontamento::txtCPFResponsavel_LostFocus() {
    const QString msg = MensagemCPF(txtCPFResponsavel->text());
    if (msg.isEmpty()) return;
    Mensagem(msg);
    focaCampo(txtCPFResponsavel);
    mCampoInvalido = true;
}

void FrmEmpresasApontamento::txtEOTamanho_Change(int k) {
    const QString msg = MensagemTamanhoNivel(txtEOTamanho[k]->text());
    if (msg.isEmpty()) return;
    Mensagem(msg);
    if (txtEOTamanho[k]->isEnabled()) txtEOTamanho[k]->setFocus();
}

void FrmEmpresasApontamento::txtEODescricao_Change(int k) {
    bool focoNoTamanho = false;
    const QString msg =
        MensagemParNivel(txtEOTamanho[k]->text(), txtEODescricao[k]->text(), &focoNoTamanho);
    if (msg.isEmpty()) return;
    Mensagem(msg);
    QLineEdit* destino = focoNoTamanho ? txtEOTamanho[k] : txtEODescricao[k];
    if (destino->isEnabled()) destino->setFocus();
}

void FrmEmpresasApontamento::txtInternet_LostFocus() {
    txtInternet->setText(txtInternet->text().toLower());
}

void FrmEmpresasApontamento::OptDiretorio_Click(int i) {
    for (int j = 0; j < 3; ++j) txtDiretorio[j]->setVisible(j == i);
    OptDiretorio[i]->setChecked(true);
}

void FrmEmpresasApontamento::cmdProcurarArquivo_Click() {
    int i = 0;
    for (int j = 0; j < 3; ++j)
        if (OptDiretorio[j]->isChecked()) i = j;
    const QString pasta = ui::Dialogs::current().folder(OptDiretorio[i]->text(),
                                                       txtDiretorio[i]->text());
    if (pasta.isEmpty()) return;
    txtDiretorio[i]->setText(pasta);
}

// ---------------------------------------------------------------------------------------
// Save checks

bool FrmEmpresasApontamento::VerificaObrigatorios() {
    bool ok = true;
    auto falha = [this, &ok](const QString& msg, QWidget* foco) {
        Mensagem(msg);
        if (foco->isEnabled()) focaCampo(foco);
        ok = false;
    };
    const QString semEstrutura =
        QStringLiteral("A definição da Estrutura Organizacional é obrigatória!");
    if (txtEODescricao[0]->text().trimmed().isEmpty()) falha(semEstrutura, txtEODescricao[0]);
    if (txtEOTamanho[0]->text().trimmed().isEmpty()) falha(semEstrutura, txtEOTamanho[0]);
    // A width outside 1 to 10 would break every structure code of the company.
    for (int k = 0; k < 6; ++k) {
        const QString msg = MensagemTamanhoNivel(txtEOTamanho[k]->text());
        if (!msg.isEmpty()) falha(msg, txtEOTamanho[k]);
    }
    bool temDigito = false;
    for (const QChar c : txtInscricao->text())
        if (c.isDigit()) temDigito = true;
    if (!temDigito) falha(QStringLiteral("Número de Inscrição é um campo obrigatório!"), txtInscricao);
    if (!OptCNPJ->isChecked() && !OptCEI->isChecked())
        falha(QStringLiteral("Tipo de Inscrição é um campo obrigatório!"), OptCNPJ);
    if (txtRazaoSocial->text().trimmed().isEmpty())
        falha(QStringLiteral("Razão Social é um campo obrigatório!"), txtRazaoSocial);
    if (!ChaveDigitada().isValid())
        falha(QStringLiteral("Código é um campo obrigatório!"), txtCodigo);
    return ok;
}

bool FrmEmpresasApontamento::ValidaCampos() {
    mCampoInvalido = false;
    ajustaMascaraInscricao();
    lstEstado_LostFocus();
    txtCPFResponsavel_LostFocus();
    txtInscricao_LostFocus();
    for (int k = 0; k < 3; ++k) verificaLista(k, false);
    return !mCampoInvalido;
}

// ---------------------------------------------------------------------------------------
// Delete

QString FrmEmpresasApontamento::ImpedimentoExclusao() {
    const QStringList vinculos = RegistrosVinculados(
        gConexao, modelo::Referencia::Empresa, mRsPrincipal.integer(QStringLiteral("Codigo")));
    if (vinculos.isEmpty()) return {};
    return QStringLiteral("Não é possível excluir esta Empresa pois existem registros vinculados "
                          "a ela: ") +
           vinculos.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// The first company of the window becomes current, with its folders as the main window
// gives them to a current company; none left, none current, and the folders are the
// program's own again.
void FrmEmpresasApontamento::tornaCorrente(const db::Recordset& rs) {
    const DadosEmpresa empresa = DadosDaEmpresa(rs);
    TornaEmpresaCorrente(empresa);
    SetPainelStatus(1, LegendaEmpresa(empresa, QStringLiteral(" - ")));
}

void FrmEmpresasApontamento::AposExclusao(const QVariant& chaveExcluida) {
    if (chaveExcluida.toInt() != gEmpresa) return;
    if (mRsPrincipal.recordCount() > 0) mRsPrincipal.moveFirst();
    tornaCorrente(mRsPrincipal);
}

// ---------------------------------------------------------------------------------------
// Listing

void FrmEmpresasApontamento::ListaRegistros() {
    if (mRsPrincipal.recordCount() == 0) {
        ui::MsgBox(QStringLiteral("Nenhuma Empresa a Listar"), QStringLiteral("Empresas"),
                   ui::Icone::Informacao);
        return;
    }
    gTipoRelatorio = QStringLiteral("R");
    gRelatorioConfirmado = QStringLiteral("N");
    OpcoesRelatorioEmpresas();
    if (gRelatorioConfirmado == QLatin1String("N")) return;

    const bool completo = gTipoRelatorio == QLatin1String("C");
    LayoutListagem layout;
    layout.banner = QStringLiteral("TAVRINO");
    QStringList cabecalhos;
    if (completo) {
        layout.larguraTitulo = 69;
        layout.limiteLinhas = 45;
        layout.tracoFinal = false;
    } else {
        cabecalhos << kCabecalhoResumoEmpresas;
    }
    Spool rel(QStringLiteral("LISTAGEM DE EMPRESAS"), cabecalhos, layout);
    if (!rel.inicia()) return;
    for (mRsPrincipal.moveFirst(); !mRsPrincipal.eof(); mRsPrincipal.moveNext()) {
        const bool ok = completo ? rel.escreve(BlocoCompletoEmpresa(mRsPrincipal))
                                 : rel.escreve(LinhaResumoEmpresa(mRsPrincipal));
        if (!ok) break;
    }
    while (!mRsPrincipal.eof()) mRsPrincipal.moveNext();
    rel.conclui(completo ? QStringLiteral("COMPLETO-TODOS") : QStringLiteral("RESUMO-TODOS"));
}
