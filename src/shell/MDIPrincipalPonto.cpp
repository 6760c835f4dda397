#include "MDIPrincipalPonto.h"
#include "core/Auditoria.h"
#include "core/EmpresaCorrente.h"
#include "core/CatalogoJanelas.h"
#include "FrmSelEmpresa.h"
#include "core/Globals.h"
#include "core/Usuarios.h"
#include "Inicio.h"
#include "JanelaBarraFer.h"
#include "core/ListasPermitidas.h"
#include "RegistroJanelas.h"
#include "Startup.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/print/PrinterList.h"
#include "platform/ui/Dialogs.h"
#include <QAction>
#include <QCloseEvent>
#include <QHash>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPrinterInfo>
#include <QSet>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QApplication>
#include <QVBoxLayout>

namespace {

MDIPrincipalPonto* gPrincipal = nullptr;

const QString kTitulo = QStringLiteral("Tavrino");
const QString kPrincipal = QStringLiteral("MDIPrincipalPonto");

// ---- Menu entries -------------------------------------------------------------------------
// The entries, their windows, modes and permissions come from the window catalogue.

const char* const kOriginalKolva = "MnuImportarRelogioOriginal";

// The permission string refuses an entry: a group when none of its five positions grants, a
// flag when its one position does not.
bool Recusada(const EntradaCatalogo& e, const QString& permissoes) {
    switch (e.permissao) {
    case TipoPermissao::Grupo:
        for (int k = 0; k < 5; ++k)
            if (PermissaoConcedida(permissoes, e.posicao + k))
                return false;
        return true;
    case TipoPermissao::Flag:
        return !PermissaoConcedida(permissoes, e.posicao);
    case TipoPermissao::Nenhuma:
        break;
    }
    return false;
}

// ---- Toolbar1 -----------------------------------------------------------------------------

struct BotaoBarra {
    const char* chave;
    const char* legenda;    // nullptr: separator
    const char* dica;
    const char* palavra;
    QStyle::StandardPixmap figura;
};

const BotaoBarra kBotoes[] = {
    {"BtnPrimeiro", "Prim", "Primeiro", "primeiro", QStyle::SP_MediaSkipBackward},
    {"BtnAnterior", "Ant", "Anterior", "anterior", QStyle::SP_ArrowLeft},
    {"BtnProximo", "Próx", "Próximo", "proximo", QStyle::SP_ArrowRight},
    {"BtnUltimo", "Últ", "Último", "ultimo", QStyle::SP_MediaSkipForward},
    {"BtnSeparador1", nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
    {"BtnProcurar", "Proc", "Procurar", "procurar", QStyle::SP_FileDialogContentsView},
    {"BtnFiltrar", "Filtr", "Filtrar", "filtrar", QStyle::SP_FileDialogDetailedView},
    {"BtnReclassificar", "Recl", "Reclassificar", "reclassificar", QStyle::SP_BrowserReload},
    {"BtnSeparador2", nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
    {"BtnGrade", "Grade", "Grade", "grade", QStyle::SP_FileDialogListView},
    {"BtnFicha", "Ficha", "Ficha", "ficha", QStyle::SP_FileIcon},
    {"BtnSeparador3", nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
    {"BtnIncluir", "Incl", "Incluir", "incluir", QStyle::SP_FileDialogNewFolder},
    {"BtnAlterar", "Alt", "Alterar", "alterar", QStyle::SP_FileDialogInfoView},
    {"BtnExcluir", "Excl", "Excluir", "excluir", QStyle::SP_TrashIcon},
    {"BtnSeparador4", nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
    {"BtnGravar", "Gravar", "Gravar", "gravar", QStyle::SP_DialogSaveButton},
    {"BtnConfirmar", "OK", "Confirmar", "confirmar", QStyle::SP_DialogApplyButton},
    {"BtnCancelar", "Canc", "Cancelar", "cancelar", QStyle::SP_DialogCancelButton},
    {"BtnSeparador5", nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
    {"BtnImprimir", "Impr", "Imprimir", "imprimir", QStyle::SP_CustomBase},  // drawn
    {"BtnSeparador6", nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
    {"BtnFinalizar", "Fim", "Finalizar", "terminar", QStyle::SP_DialogCloseButton},
};
constexpr int kTotalBotoes = int(sizeof(kBotoes) / sizeof(kBotoes[0]));  // 23
constexpr int kPosicoesFlag = 16;

// Which action words reach which window's BarraFer, from the window catalogue. Keys are
// lower-case window names; a window not listed receives no word.
const QHash<QString, QSet<QString>>& TabelaDespacho() {
    static const QHash<QString, QSet<QString>> tabela = [] {
        QHash<QString, QSet<QString>> t;
        for (const EntradaCatalogo& e : CatalogoJanelas()) {
            if (!e.janela || !e.palavras)
                continue;
            const QStringList palavras = e.PalavrasBarra();
            t.insert(QString::fromLatin1(e.janela).toLower(),
                     QSet<QString>(palavras.begin(), palavras.end()));
        }
        return t;
    }();
    return tabela;
}

// The print button's picture: a printer with a sheet going in and one coming out, drawn for
// each size the toolbars use, so that it stands as high as the style's own pictures.
QIcon FiguraImpressora(int tamanhoBarra) {
    QIcon icone;
    for (int lado : {16, 22, 24, 32, 48, tamanhoBarra}) {
        QPixmap figura(lado, lado);
        figura.fill(Qt::transparent);
        QPainter p(&figura);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(lado / 32.0, lado / 32.0);
        p.setPen(QPen(QColor(60, 60, 60), 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 10));               // the sheet going in
        p.setBrush(QColor(120, 120, 130));
        p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2); // the body
        p.setBrush(QColor(70, 70, 80));
        p.drawRect(QRectF(7, 20, 18, 4));               // the slot
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 22, 14, 7));               // the printed sheet
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.drawLine(QPointF(11, 25), QPointF(21, 25));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 180, 60));
        p.drawEllipse(QPointF(25, 15), 1.5, 1.5);      // the power light
        p.end();
        icone.addPixmap(figura);
    }
    return icone;
}

QString TextoPainelImpressora() {
    QString nome = print::currentPrinterName();
    if (nome.isEmpty())
        nome = QPrinterInfo::defaultPrinterName();
    return QStringLiteral("Impressora:  ") + nome;
}

} // namespace

// ---- Construction -------------------------------------------------------------------------

MDIPrincipalPonto::MDIPrincipalPonto(QWidget* parent) : QMainWindow(parent) {
    setObjectName(kPrincipal);
    setWindowTitle(kTitulo);
    gPrincipal = this;

    auto* centro = new QWidget(this);
    auto* layout = new QVBoxLayout(centro);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The status bar sits at the top, right under the toolbar; two plain panels.
    m_status = new QStatusBar(centro);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        m_painel[i] = new QLabel(m_status);
        m_painel[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        m_painel[i]->setMinimumWidth(300);
        m_status->addWidget(m_painel[i], i == 0 ? 1 : 0);
    }
    m_area = new QMdiArea(centro);
    m_area->setObjectName(QStringLiteral("AreaMdi"));
    m_area->setBackground(palette().brush(QPalette::Dark));
    layout->addWidget(m_status);
    layout->addWidget(m_area, 1);
    setCentralWidget(centro);
    connect(m_area, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* sub) { SubJanelaAtivada(sub); });

    // The company selection belongs to the shell itself.
    if (!JanelaRegistrada(QStringLiteral("FrmSelEmpresa")))
        RegistraJanela(QStringLiteral("FrmSelEmpresa"), [] { return FrmSelEmpresa::Abre(); });

    MontaBarraFer();
    MontaBarraFer2();
    MontaMenus();

    // A write that waits for another workstation says so in the status bar (painted at once:
    // the wait runs inside the statement), and an audit row that could not be written is
    // told to the operator.
    db::Connection::setLockWaitNotice([this](const QString& legenda) {
        m_status->showMessage(legenda, 1500);
        m_status->repaint();
    });
    DefineAvisoAuditoria([](const QString& mensagem) { ui::MsgBox(mensagem, kTitulo); });
}

MDIPrincipalPonto::~MDIPrincipalPonto() {
    // The child windows that still close while the frame is taken down activate one another:
    // that must no longer reach this half-destroyed window.
    m_area->disconnect(this);
    if (gPrincipal == this) {
        gPrincipal = nullptr;
        ui::Dialogs::setParent(nullptr);
        db::Connection::setLockWaitNotice({});
        DefineAvisoAuditoria({});
    }
}

MDIPrincipalPonto* MDIPrincipalPonto::instancia() {
    return gPrincipal;
}

void MDIPrincipalPonto::MontaMenus() {
    QList<QMenu*> menus;
    for (const MenuCatalogo& m : MenusCatalogo()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.legenda));
        menu->setObjectName(QString::fromLatin1(m.nome));
        connect(menu, &QMenu::aboutToShow, this, [this] { AtualizaMenus(); });
        menus << menu;
    }
    for (const EntradaCatalogo& e : CatalogoJanelas()) {
        if (e.menu < 0)
            continue;
        const int i = int(m_entradas.size());
        QAction* a = menus[e.menu]->addAction(QString::fromUtf8(e.legenda));
        a->setObjectName(QString::fromLatin1(e.entrada));
        connect(a, &QAction::triggered, this, [this, i] { ExecutaMenu(i); });
        m_entradas << &e;
        m_menus << a;
        m_permitido << true;
        if (e.separadorDepois)
            menus[e.menu]->addSeparator()->setObjectName(QStringLiteral("Traco1"));
    }
    // Only the customer variant that re-imports original punches shows this entry.
    Menu(QString::fromLatin1(kOriginalKolva))->setVisible(false);
    m_permitido[m_menus.indexOf(Menu(QString::fromLatin1(kOriginalKolva)))] = false;
    AtualizaMenus();
}

void MDIPrincipalPonto::MontaBarraFer() {
    m_barra1 = new QToolBar(QStringLiteral("Toolbar1"), this);
    m_barra1->setObjectName(QStringLiteral("Toolbar1"));
    m_barra1->setMovable(false);
    m_barra1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const BotaoBarra& b : kBotoes) {
        QAction* a;
        if (!b.legenda) {
            a = m_barra1->addSeparator();
        } else {
            const QIcon figura =
                QLatin1String(b.chave) == QLatin1String("BtnImprimir")
                    ? FiguraImpressora(style()->pixelMetric(QStyle::PM_ToolBarIconSize))
                    : style()->standardIcon(b.figura);
            a = m_barra1->addAction(figura, QString::fromUtf8(b.legenda));
            a->setToolTip(QString::fromUtf8(b.dica));
        }
        a->setObjectName(QString::fromLatin1(b.chave));
        m_botoes << a;
    }
    connect(m_barra1, &QToolBar::actionTriggered, this,
            [this](QAction* a) { ClicaBarraFer(a->objectName()); });
    addToolBar(Qt::TopToolBarArea, m_barra1);
}

void MDIPrincipalPonto::MontaBarraFer2() {
    m_barra2 = new QToolBar(QStringLiteral("Toolbar2"), this);
    m_barra2->setObjectName(QStringLiteral("Toolbar2"));
    m_barra2->setMovable(false);
    m_barra2->setOrientation(Qt::Vertical);
    m_barra2->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QAction* empresa = m_barra2->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon),
                                           QStringLiteral("Empresas "));
    empresa->setObjectName(QStringLiteral("BtnSelEmpresa"));
    empresa->setToolTip(QStringLiteral("Selecionar Empresa"));
    m_btnSelImpressora = m_barra2->addAction(style()->standardIcon(QStyle::SP_ComputerIcon),
                                             QStringLiteral("Impressoras "));
    m_btnSelImpressora->setObjectName(QStringLiteral("BtnSelImpressora"));
    m_btnSelImpressora->setToolTip(QStringLiteral("Selecionar Impressora"));
    connect(m_barra2, &QToolBar::actionTriggered, this,
            [this](QAction* a) { ClicaBarraFer2(a->objectName()); });
    addToolBar(Qt::LeftToolBarArea, m_barra2);
}

// An entry is usable when the permission string does not refuse it and its window exists
// in this build (someone registered it). Run again before a menu opens, so that windows
// registered after the main window was built are offered too.
void MDIPrincipalPonto::AtualizaMenus() {
    for (qsizetype i = 0; i < m_entradas.size(); ++i) {
        const EntradaCatalogo& e = *m_entradas[i];
        const bool existe =
            !e.janela || JanelaOferece(QString::fromLatin1(e.janela),
                                       e.modo ? QString::fromLatin1(e.modo) : QString());
        m_menus[i]->setEnabled(m_permitido[i] && existe);
    }
    m_btnSelImpressora->setEnabled(m_impressoraPermitida &&
                                   JanelaRegistrada(QStringLiteral("FrmImpressora")));
}

// ---- Load step ----------------------------------------------------------------------------

void MDIPrincipalPonto::Carrega() {
    // 1. Record buttons off; print keeps its state, exit is never touched.
    SetBarraFer(QStringLiteral("NNNNNNNNNNNNNNN"));

    // 2. Stored company and the general quick-print target.
    {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral(
            "Select EmpresaCorrente, DiretorioImpressaoRapida from dnvParametroGeral"));
        if (rs.eof()) {
            gEmpresa = 0;
            gDiretorioImpressaoRapida.clear();
        } else {
            gEmpresa = static_cast<std::int16_t>(rs.integer(QStringLiteral("EmpresaCorrente")));
            gDiretorioImpressaoRapida = rs.text(QStringLiteral("DiretorioImpressaoRapida"));
        }
        rs.close();
    }

    // 3, 4. Company filter and structure filter of the user's lists.
    const Condicao filtro = CondicaoEmpresas(gEmpresasPermitidas);
    MontaFiltroEstruturas();

    // 5. Allowed companies.
    gPastaPrograma = gPastaTrabalho;
    db::Recordset rs(gConexao);
    rs.open(SelecaoEmpresas(filtro), filtro.valores);

    // 6-8. Current company, panel 1 and folders.
    if (!rs.eof() && gEmpresa >= 1 && !rs.find(QStringLiteral("Codigo"), int(gEmpresa)))
        rs.moveFirst();  // the stored company was deleted or is not the user's
    const DadosEmpresa empresa = DadosDaEmpresa(rs);
    TornaEmpresaCorrente(empresa);
    SetPainel(1, LegendaEmpresa(empresa, QStringLiteral(" - ")));
    // 9.
    rs.close();

    // 10, 11. Printer panel and caption.
    SetPainel(2, TextoPainelImpressora());
    setWindowTitle(QStringLiteral("Tavrino - versão: %1.%2.%3 - Usuário: ")
                       .arg(TAVRINO_VERSION_MAJOR)
                       .arg(TAVRINO_VERSION_MINOR)
                       .arg(TAVRINO_VERSION_PATCH) +
                   gUsuario);

    // 12. Menu gating: the permission string only ever disables.
    for (qsizetype i = 0; i < m_entradas.size(); ++i) {
        if (Recusada(*m_entradas[i], gPermissoes))
            m_permitido[i] = false;
    }
    // The printer button follows the flag of the printer window's menu entry.
    if (Recusada(*EntradaJanela(QStringLiteral("FrmImpressora")), gPermissoes))
        m_impressoraPermitida = false;

    // 13. Customer variant "KOLVA" re-imports original punches.
    if (gEspecial.kolva) {
        QAction* original = Menu(QString::fromLatin1(kOriginalKolva));
        original->setVisible(true);
        const qsizetype i = m_menus.indexOf(original);
        m_permitido[i] = !Recusada(*m_entradas[i], gPermissoes);
    }
    AtualizaMenus();
}

QString MDIPrincipalPonto::SelecaoEmpresas(const Condicao& filtro) {
    QString sql = QStringLiteral(
        "Select Codigo, RazaoSocial, DiretorioImpressaoRapida, DiretorioApontamento "
        "From dnvEmpresas ");
    if (!filtro.vazia())
        sql += QStringLiteral(" Where ") + filtro.sql;
    sql += QStringLiteral(" Order by Codigo");
    return sql;
}

// ---- Menu commands ------------------------------------------------------------------------

void MDIPrincipalPonto::ExecutaMenu(int entrada) {
    const EntradaCatalogo& e = *m_entradas[entrada];
    if (!e.janela) {
        // The structure check runs only under the SQL Server engine setting; the check
        // itself shows the wait window and reports its own failures.
        if (gBancoDados == QLatin1String("SQL"))
            VerificaEstruturaBD();
        return;
    }
    if (e.modo)
        gModo = QString::fromLatin1(e.modo);
    AbreJanela(QString::fromLatin1(e.janela));
}

void MDIPrincipalPonto::ClicaMenu(const QString& nome) {
    AtualizaMenus();
    QAction* a = Menu(nome);
    if (a && a->isEnabled() && a->isVisible())
        a->trigger();
}

QAction* MDIPrincipalPonto::Menu(const QString& nome) const {
    for (QAction* a : m_menus) {
        if (a->objectName() == nome)
            return a;
    }
    return nullptr;
}

QStringList MDIPrincipalPonto::NomesMenu() const {
    QStringList nomes;
    for (QAction* a : m_menus)
        nomes << a->objectName();
    return nomes;
}

void MDIPrincipalPonto::ClicaBarraFer2(const QString& chave) {
    const QString k = chave.toUpper();
    if (k == QLatin1String("BTNSELEMPRESA")) {
        AbreJanela(QStringLiteral("FrmSelEmpresa"));
    } else if (k == QLatin1String("BTNSELIMPRESSORA")) {
        AtualizaMenus();
        if (m_btnSelImpressora->isEnabled())
            AbreJanela(QStringLiteral("FrmImpressora"));
    }
}

// ---- Toolbar1 -----------------------------------------------------------------------------

void MDIPrincipalPonto::SetBarraFer(const QString& flags) {
    const int n = std::min<int>(flags.size(), kPosicoesFlag);
    int posicao = 0;
    for (int i = 0; i < kTotalBotoes && posicao < n; ++i) {
        if (!kBotoes[i].legenda || QLatin1String(kBotoes[i].chave) == QLatin1String("BtnFinalizar"))
            continue;
        m_botoes[i]->setEnabled(PermissaoConcedida(flags, posicao + 1));
        ++posicao;
    }
}

QAction* MDIPrincipalPonto::Botao(int indice) const {
    return indice >= 1 && indice <= m_botoes.size() ? m_botoes[indice - 1] : nullptr;
}

QAction* MDIPrincipalPonto::Botao(const QString& chave) const {
    for (QAction* a : m_botoes) {
        if (a->objectName().compare(chave, Qt::CaseInsensitive) == 0)
            return a;
    }
    return nullptr;
}

bool MDIPrincipalPonto::BotaoHabilitado(int indice) const {
    QAction* a = Botao(indice);
    return a && a->isEnabled();
}

bool MDIPrincipalPonto::BotaoHabilitado(const QString& chave) const {
    QAction* a = Botao(chave);
    return a && a->isEnabled();
}

QString MDIPrincipalPonto::JanelaAtiva() const {
    QMdiSubWindow* ativa = m_area->currentSubWindow();
    QMdiSubWindow* ultima = nullptr;
    for (QMdiSubWindow* sub : m_area->subWindowList(QMdiArea::ActivationHistoryOrder)) {
        if (sub->widget() && sub->isVisible())
            ultima = sub;
    }
    if (!ultima)
        return kPrincipal;
    if (!ativa || !ativa->widget() || !ativa->isVisible())
        ativa = ultima;
    return ativa->widget()->objectName();
}

void MDIPrincipalPonto::ClicaBarraFer(const QString& chave) {
    int i = 0;
    while (i < kTotalBotoes && QString::fromLatin1(kBotoes[i].chave).compare(chave, Qt::CaseInsensitive) != 0)
        ++i;
    if (i == kTotalBotoes || !kBotoes[i].legenda || !m_botoes[i]->isEnabled())
        return;  // a separator or a disabled button cannot be clicked

    const QString nome = JanelaAtiva();
    if (nome.compare(kPrincipal, Qt::CaseInsensitive) == 0) {
        // No child window: only the exit button does anything.
        if (QLatin1String(kBotoes[i].chave) == QLatin1String("BtnFinalizar"))
            ExecutaAcao([this] { Sair(); });
        return;
    }
    const auto& tabela = TabelaDespacho();
    auto linha = tabela.constFind(nome.toLower());
    const QString palavra = QString::fromLatin1(kBotoes[i].palavra);
    if (linha == tabela.constEnd() || !linha->contains(palavra))
        return;
    QMdiSubWindow* sub = m_area->currentSubWindow();
    if (!sub || !sub->widget() || sub->widget()->objectName() != nome) {
        const auto lista = m_area->subWindowList(QMdiArea::ActivationHistoryOrder);
        sub = nullptr;
        for (QMdiSubWindow* s : lista) {
            if (s->widget() && s->isVisible())
                sub = s;
        }
    }
    if (auto* janela = dynamic_cast<JanelaBarraFer*>(sub ? sub->widget() : nullptr))
        ExecutaAcao([&] { janela->BarraFer(palavra); });
}

// The toolbar's exit with no child window open.
void MDIPrincipalPonto::Sair() {
    if (!ui::Pergunta(QStringLiteral("Confirma saída do Tavrino ?"), kTitulo))
        return;
    if (gEmpresa > 0) {
        try {
            // A fresh database has no parameter row until something creates it: the exit
            // creates it as the printer window does, so that the company is kept.
            db::Transaction t(gConexao);
            db::Recordset rs(gConexao);
            rs.open(QStringLiteral("Select EmpresaCorrente, MesCorrente from dnvParametroGeral"));
            if (rs.eof()) {
                rs.addNew();
                rs.setValue(QStringLiteral("MesCorrente"), QStringLiteral(" "));
            }
            rs.setValue(QStringLiteral("EmpresaCorrente"), int(gEmpresa));
            rs.update();
            rs.close();
            t.commit();
        } catch (const std::exception& erro) {
            // The exit still ends the program; the operator learns the company was not kept.
            const auto* banco = dynamic_cast<const db::DbError*>(&erro);
            ui::MsgBox(QStringLiteral("A empresa corrente não pôde ser gravada: ") +
                           (banco ? banco->description : QString::fromLocal8Bit(erro.what())),
                       kTitulo);
        }
    }
    gRotina = QStringLiteral("00");
    gOpcao = QStringLiteral("000");
    gAcao = QStringLiteral("00");
    gChave = QStringLiteral("SAIU");
    GravaLog();
    close();
}

// The close box, and the last step of the exit: the child windows close first (each
// closing its own selections), then the main window. No question, no write, no audit.
void MDIPrincipalPonto::closeEvent(QCloseEvent* e) {
    m_area->closeAllSubWindows();
    for (QMdiSubWindow* sub : m_area->subWindowList()) {
        if (sub->widget() && sub->isVisible()) {
            e->ignore();  // a child window refused to close: nothing of it is lost
            return;
        }
    }
    e->accept();
}

void MDIPrincipalPonto::SubJanelaAtivada(QMdiSubWindow* sub) {
    QWidget* janela = sub ? sub->widget() : nullptr;
    if (!janela || janela == m_ultimaAtiva)
        return;  // the main window itself lost or took the focus: no new activation
    m_ultimaAtiva = janela;
    if (auto* ativavel = dynamic_cast<JanelaAtivavel*>(janela))
        ExecutaAcao([ativavel] { ativavel->Ativacao(); });
}

// ---- Status bar ---------------------------------------------------------------------------

QString MDIPrincipalPonto::Painel(int n) const {
    return n >= 1 && n <= 2 ? m_painel[n - 1]->text() : QString();
}

void MDIPrincipalPonto::SetPainel(int n, const QString& texto) {
    if (n >= 1 && n <= 2)
        m_painel[n - 1]->setText(texto);
}

// ---- Free functions -----------------------------------------------------------------------

void SetBarraFer(const QString& flags) {
    if (gPrincipal)
        gPrincipal->SetBarraFer(flags);
}

bool BotaoBarraFerHabilitado(int indice) {
    return gPrincipal && gPrincipal->BotaoHabilitado(indice);
}

QString PainelStatus(int n) {
    return gPrincipal ? gPrincipal->Painel(n) : QString();
}

void SetPainelStatus(int n, const QString& texto) {
    if (gPrincipal)
        gPrincipal->SetPainel(n, texto);
}

void AbreJanelaPrincipal() {
    auto* principal = new MDIPrincipalPonto;
    principal->setAttribute(Qt::WA_DeleteOnClose);
    ui::Dialogs::setParent(principal);
    try {
        principal->Carrega();
    } catch (const std::exception& erro) {
        // Without its company and permissions the run cannot go on.
        MostraErro(erro);
        delete principal;
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return;
    }
    principal->showMaximized();
}
