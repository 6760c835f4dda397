#pragma once
// The main window: the MDI frame, its menus gated by the user's permissions, the shared
// toolbar Toolbar1 (flag strings, dispatch of the pressed button to the active child window,
// the exit), the second toolbar Toolbar2 (company and printer selection) and the status bar
// StatusBar1 (panel 1 the current company, panel 2 the current printer).
//
// Child windows reach it through MDIPrincipalPonto::instancia(), or through the free
// functions at the end, which do nothing when no main window exists (a window tested alone).
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QStatusBar;
struct Condicao;
struct EntradaCatalogo;

class MDIPrincipalPonto : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window (menus, toolbars, status bar) without reading anything; Carrega runs
    // the load step. There is one main window at a time.
    explicit MDIPrincipalPonto(QWidget* parent = nullptr);
    ~MDIPrincipalPonto() override;

    // The main window, or nullptr when none exists.
    static MDIPrincipalPonto* instancia();

    // The load step: toolbar, current company, folders, status bar, caption, structure
    // filter, menu gating. Database errors are not trapped (DbError).
    void Carrega();

    // Sets the sixteen flag-governed toolbar buttons from a flag string: position i (1-16)
    // enables its button when it is "S" and disables it otherwise (a blank, a lower-case or
    // any other letter), as a permission reads (PermissaoConcedida); positions past 16 and
    // past the string's length change nothing; the exit button is never touched.
    void SetBarraFer(const QString& flags);

    // Toolbar1 entries by index 1-23 (separators count) or by key ("BtnGrade").
    bool BotaoHabilitado(int indice) const;
    bool BotaoHabilitado(const QString& chave) const;
    QAction* Botao(const QString& chave) const;
    QAction* Botao(int indice) const;

    // The click of a Toolbar1 button: dispatch to the active child window, or the exit.
    // A disabled button does nothing, as it cannot be clicked.
    void ClicaBarraFer(const QString& chave);
    // The click of a Toolbar2 button ("BtnSelEmpresa", "BtnSelImpressora").
    void ClicaBarraFer2(const QString& chave);

    // The name of the window the toolbar dispatches to: the active child window's name, or
    // "MDIPrincipalPonto" when no child window is open.
    QString JanelaAtiva() const;

    // Status bar panels 1 (company) and 2 (printer).
    QString Painel(int n) const;
    void SetPainel(int n, const QString& texto);

    // Menu entries by name ("MnuEmpresas"); nullptr for an unknown name.
    QAction* Menu(const QString& nome) const;
    // Every menu entry name, in menu order (separators excluded).
    QStringList NomesMenu() const;
    // Chooses a menu entry as the operator would (nothing when it is disabled or hidden).
    void ClicaMenu(const QString& nome);

    QMdiArea* AreaMdi() const { return m_area; }

    // The selection of the allowed companies for a company filter, in code order (the load
    // step and the company selection read the same columns).
    static QString SelecaoEmpresas(const Condicao& filtro);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void MontaMenus();
    void MontaBarraFer();
    void MontaBarraFer2();
    void AtualizaMenus();
    void ExecutaMenu(int entrada);
    void Sair();
    void SubJanelaAtivada(QMdiSubWindow* sub);

    QMdiArea* m_area = nullptr;
    QToolBar* m_barra1 = nullptr;
    QToolBar* m_barra2 = nullptr;
    QStatusBar* m_status = nullptr;
    QLabel* m_painel[2] = {nullptr, nullptr};
    QList<QAction*> m_botoes;           // Toolbar1, index 0..22 (separators included)
    QList<const EntradaCatalogo*> m_entradas;  // the catalogue's menu entries, in menu order
    QList<QAction*> m_menus;            // one per menu entry, in menu order
    QList<bool> m_permitido;            // per entry: not refused by the permission string
    QAction* m_btnSelImpressora = nullptr;
    bool m_impressoraPermitida = true;
    QPointer<QWidget> m_ultimaAtiva;    // the child window whose activation ran last
};

// Main window services for child windows; without a main window they do nothing (and the
// readers give false or an empty text).
void SetBarraFer(const QString& flags);
bool BotaoBarraFerHabilitado(int indice);
QString PainelStatus(int n);
void SetPainelStatus(int n, const QString& texto);
