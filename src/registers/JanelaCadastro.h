#pragma once
// The register window: one child window of the main window over one table. The operator
// browses the rows of its main selection one at a time (record view) or all at once in a
// read-only grid (grid view), searches, inserts, changes, deletes and lists them, all through
// the shared toolbar: the main window calls BarraFer with an action word, and the window
// hands its flag string to SetBarraFer whenever its state changes and on every activation.
//
// A register derives from JanelaCadastro, builds its controls in its constructor, declares
// its fields in campos() (the field map), then calls Carrega() (the load). Its table, key,
// permissions, audit codes and messages come through Configuracao. Clearing, enabling,
// showing and saving the fields follow from the map; a register overrides the procedures
// below only to add what is not one column (and calls the base's for the rest).
//
// Each operator action runs protected: an error of any kind rolls the action back and shows
// its message; the window stays as it was and the program goes on.
#include "GradeRecordset.h"
#include "MapaCampos.h"
#include "platform/db/Recordset.h"
#include "shell/JanelaBarraFer.h"
#include <QString>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

class QEvent;
class QLabel;
class QLineEdit;
class QTableView;

class JanelaCadastro : public QWidget, public JanelaBarraFer, public JanelaAtivavel {
    Q_OBJECT
public:
    // Toolbar flag strings of the states other than browse.
    static const QString kBotoesEdicao;    // insert and change: Gravar, Canc
    static const QString kBotoesProcura;   // search: OK, Canc
    static const QString kBotoesGrade;     // grid view: Ficha
    static const QString kBotoesFechada;   // closed: all "N"

    struct Configuracao {
        QString nome;               // window name (objectName)
        QString titulo;             // caption
        QString tabela;             // the register's table
        QString chave;              // key column (numeric unless the register says otherwise)
        QString colunaBusca;        // description column of a search by text
        // Permission position and audit codes: the window catalogue's for a window it holds
        // (core/CatalogoJanelas.h); these values stand only for a name it does not hold.
        int posicaoPermissao = 1;   // first of the five positions in gPermissoes (1-based)
        bool permissaoUnica = false;  // one position governs all five flags
        QString rotina, opcao;      // audit codes
        QString mensagemDuplicada;  // new key already present
        QString tituloExclusao;     // title of "Confirma Exclusão ?"
        bool temGrade = true;
        bool temListagem = true;
        bool temFiltro = false;          // "filtrar" and "reclassificar" (consult flag)
        bool temReclassificacao = false;
        QList<ColunaGrade> colunasGrade;
        QString tituloGrade;
        // Sizes in twips; the grid-view height 0 means the record-view height.
        int alturaFicha = 6495;
        int alturaGrade = 0;
        int largura = 7530;
        // The height follows the Grade button on activation (false: fixed height).
        bool alturaPeloBotaoGrade = true;
    };

    ~JanelaCadastro() override;

    // The toolbar entry point: runs the operation of the word; any other word does nothing.
    void BarraFer(const QString& acao) override;
    // Activate event.
    void Ativacao() override;

    // Window state (read by tests and by the registers).
    QString mModo = QStringLiteral(" ");
    QString mBotoes;
    QString mPermConsulta, mPermInclusao, mPermAlteracao, mPermExclusao, mPermListagem;
    db::Recordset mRsPrincipal;
    db::Recordset mRsConsulta;
    QTableView* DataGrid1 = nullptr;

    bool gradeVisivel() const;
    const Configuracao& configuracao() const { return m_cfg; }
    // The application's title, carried by every message box without a title of its own.
    static QString TituloAplicacao();
    // A message box with the application's title.
    static void Mensagem(const QString& texto);

protected:
    explicit JanelaCadastro(const Configuracao& cfg, QWidget* parent = nullptr);

    // Load event: size and place, permissions, browse flag string, mode " ", main
    // selection, first row or cleared fields.
    virtual void Carrega();

    // --- what the register supplies (by default from the field map) ---
    // The main selection: statement and bound values ("Select * from T Order by K").
    virtual QString SqlPrincipal(QVariantList& valores) const;
    virtual void ZeraCampos();
    virtual void HabilitaCampos(bool habilitado);
    virtual void MostraCampos();  // current row of mRsPrincipal to the fields
    virtual void GravaCampos();  // fields to the current row
    virtual void AjustaCamposAlteracao();
    virtual void CarregaListas() {}
    // The window is activated again: pick lists already loaded are read anew from their
    // tables, each keeping the text it shows (rows another register added meanwhile are
    // offered at once, and nothing typed is lost).
    virtual void RecarregaListas() {}
    // The duplicate row found by the look-up to the fields.
    virtual void MostraCamposConsulta();
    // Writes the current row's key into the key box.
    virtual void MostraChave();
    // The key typed, or an invalid QVariant when none (a numeric key not above 0).
    virtual QVariant ChaveDigitada() const;
    // The description typed for a search, trimmed (the box of the search column).
    virtual QString TextoBusca() const;
    // Enables the search boxes alone (the key and the search column's box).
    virtual void PreparaProcura();
    // The required-field checks of Grava in their order, each showing its message and taking
    // the focus; false when any failed (all run).
    virtual bool VerificaObrigatorios() { return true; }
    // Field checks run again at saving; false when any rejected its value.
    virtual bool ValidaCampos() { return true; }
    // Sets the key column(s) of the row just added from the key typed.
    virtual void GravaChave();
    // The audit key of the current row.
    virtual QString ChaveAuditoria() const;
    // Makes the row of `chave` current, searching from the first row; false (at eof) when no
    // row has it.
    virtual bool LocalizaChave(const QVariant& chave);
    // The look-up of a typed key: true when a row of the table has it.
    virtual bool ChaveExiste(const QVariant& chave);
    // Where the focus goes when a mode starts.
    virtual QWidget* CampoChave() const;
    virtual QWidget* PrimeiroCampoAlteracao() const { return CampoChave(); }
    // Inside the save's transaction, after the row was written: the writes that depend on
    // it (rows of other tables); a failure rolls the row back with them.
    virtual void GravaVinculados() {}
    // Inside the delete's transaction, after the row was deleted (`chaveExcluida`: its key):
    // the writes that depend on it; a failure keeps the row with them.
    virtual void ExcluiVinculados(const QVariant& chaveExcluida) { Q_UNUSED(chaveExcluida); }
    // After a save was committed: what it changes in memory only (shared variables).
    virtual void AposGravar() {}
    // A text that refuses the delete (shown, nothing deleted), or an empty text. Asked before
    // the question, and again inside the delete's transaction, so that nothing comes to
    // refer to the row between the check and the delete.
    virtual QString ImpedimentoExclusao() { return {}; }
    // After a delete, before the row is shown (`chaveExcluida`: the deleted row's key).
    virtual void AposExclusao(const QVariant& chaveExcluida) { Q_UNUSED(chaveExcluida); }
    // Brings back the first tab where the window has tabs.
    virtual void PrimeiraAba() {}
    // Extra words of the registers that have them.
    virtual void Filtra() {}
    virtual void Reclassifica() {}
    // The listing ("imprimir").
    virtual void ListaRegistros() {}
    // The selection the navigation moves and shows (the main selection unless a register
    // browses a selection apart from the rows it edits).
    virtual db::Recordset& SelecaoNavegacao() { return mRsPrincipal; }

    // --- the pattern's procedures (a register may extend them) ---
    virtual void Inclui();
    virtual void Altera();
    virtual void Exclui();
    virtual void Procura();
    virtual void Confirma();
    virtual void Grava();
    virtual void Cancela(const QString& pergunta);
    virtual void MostraRegistro();
    virtual void LimpaCampos();
    virtual void MostraGrade();
    virtual void MostraFicha();
    virtual void Termina();
    // The key box's LostFocus: the duplicate-key look-up in insert mode. True when the key
    // was found (the insert is then abandoned).
    virtual bool VerificaDuplicidade();

    void PrimeiroRegistro();
    void RegistroAnterior();
    void ProximoRegistro();
    void UltimoRegistro();

    // The flag string the window hands to the toolbar for `botoes` (one of the strings
    // above or the browse string): a register with longer strings extends it here.
    virtual QString BotoesDaJanela(const QString& botoes) const { return botoes; }

    // The required fields of a register with a description and a numeric key: the
    // description's message first, then the key's, both shown in one attempt.
    bool DescricaoECodigoObrigatorios(QLineEdit* descricao);
    // The opening of a listing: `vazia` (information icon) on an empty main selection, else
    // "Confirma emissão do Relatório ?"; both under `titulo`. True when the listing goes on.
    bool ConfirmaListagem(const QString& vazia, const QString& titulo);

    // Helpers.
    QString BotoesNavegacao() const;
    void DefineBotoes(const QString& botoes);
    void LePermissoes();
    void AbreSelecaoPrincipal();
    // Sets the window's size in twips (the sub-window's when the window is inside one).
    void DefineTamanho(int largura, int altura);
    // Widens and heightens the record view's size (Configuracao) to hold its controls as
    // they stand; the load calls it first.
    void CobreFicha();
    // Puts the window at the top-left corner of the main window's client area.
    void ColocaNoCanto();
    int alturaAtual() const { return m_altura; }
    // True once the window is closing: the fields' leave checks no longer run.
    bool descarregada() const { return m_descarregada; }
    // Shows the database's refusal of a write; true when it was optimistic locking.
    static bool MostraErroGravacao(const std::exception& e);
    // Back on the row whose key is shown when the selection stands before or after its rows.
    void VoltaAoRegistroMostrado();
    // Runs an operator's action; an error of any kind (a statement the database refuses, a
    // failure of the program) is shown as a message instead of leaving the event handler:
    // the transactions it opened roll back.
    static void Protegido(const std::function<void()>& acao);
    // Connects a control's signal to a handler that runs protected.
    template <class Emissor, class Sinal>
    void Liga(Emissor* emissor, Sinal sinal, std::function<void()> acao) {
        connect(emissor, sinal, this, [acao = std::move(acao)] { Protegido(acao); });
    }
    // A field's leave check, run when `e` is the operator moving the focus out of the field
    // within the window: one check at a time (its message boxes move the focus again), none
    // while a toolbar action moves the focus itself, none once the window is closing, a
    // database refusal shown as a message.
    void VerificaAoSair(QEvent* e, const std::function<void()>& verificacao);
    // True while a toolbar action runs: a focus change then is the window's own doing (a
    // save putting the focus on a field it refuses), not the operator entering or leaving a
    // field, and runs none of the fields' focus events.
    bool emAcao() const { return m_emAcao; }

    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

    // The register's fields.
    MapaCampos& campos() { return m_campos; }
    const MapaCampos& campos() const { return m_campos; }
    // The grid view lies over the record view: each of the window's other controls is
    // declared stacked under it (ui::kStackedOverProperty).
    void DeclaraGradeSobreFicha();

    Configuracao m_cfg;
    GradeRecordset* m_modeloGrade = nullptr;

private:
    void Executa(const QString& acao);
    MapaCampos m_campos;
    bool m_descarregada = false;
    bool m_emVerificacao = false;
    bool m_emAcao = false;
    bool m_colocada = false;
    bool m_ativada = false;
    int m_altura = 0;
    QLabel* m_legendaGrade = nullptr;   // the grid's caption, shown above its columns
    QList<QPointer<QWidget>> m_fichaOculta;  // the record view's controls the grid hides
};
