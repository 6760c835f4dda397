#pragma once
// The fields of a register, declared once: each column paired with its control and its kind.
// The register window pattern clears, enables, shows and saves the fields, prepares them for
// a change, and tells which columns an edit changed, all from this map; a register writes
// code only for its checks, its pick lists and the fields that are not one column.
//
//     MapaCampos& m = campos();
//     m.chave("Codigo", txtCodigo);                       // numeric key in a "9999" box
//     m.texto("RazaoSocial", txtRazaoSocial);
//     m.mascara("CEP", txtCEP);
//     m.inteiro("EOTam1", txtEOTamanho[0], "##").vazioSeZero();
//     m.listaCodigos("HorarioApontamento", lstHorarios, "####").vazioSeZero();
//     m.opcoes("TipoInscricao", {{OptCNPJ, "1"}, {OptCEI, "2"}})
//         .paraVazio(OptCNPJ).paraOutros(OptCEI);
//     m.marca("DispensaPonto", chkDispensaPonto);         // "S" ticked, "N" not
//
// A register never writes a column it does not show: the columns of its table that no field
// names (those the payroll system keeps) keep their values; a change writes only the
// columns whose field differs from the row. A kind that a later register needs is added
// here, never as a show or save rule of that register.
#include <QLineEdit>  // campoChave() converts the key box
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QWidget;
namespace db {
class Recordset;
}
namespace ui {
class DataOpcional;
class MaskedEdit;
}

class MapaCampos {
public:
    enum class Tipo {
        Texto,         // the text as stored and as typed
        Mascara,       // a masked box: its full layout, literals and blanks included
        Inteiro,       // a whole number through a FormataNumero mask
        Decimal,       // a number with the decimals of its mask
        Data,          // a date picker, "yyyyMMdd"; a blank date shows today
        DataOpcional,  // a date that may be unset (ui::DataOpcional, or a picker with its
                       // check box): "" when unset
        Hora,          // "HH:MM" in a "99:99" box, "  :  " when not set
        ListaCodigos,  // a pick list whose items begin with a numeric code
        ListaSiglas,   // a pick list whose items begin with a text code
        Opcoes,        // a group of boxes, each standing for one value
        Marca,         // a check box: its value when ticked, its unset value when not
        Senha,         // a password: never shown, written as its hash when typed
        InteiroInicial,  // a whole number read as the box's leading number
        DecimalInicial,  // hundredths read as the box's leading number, shown with the comma
        Percentual,      // four decimals in the Brazilian form ("###.####")
    };
    struct Opcao {
        QAbstractButton* botao;
        QString valor;
    };

    // One field; its options are set on what the declaration returns.
    class Campo {
    public:
        // Clearing leaves the field as it stands (a new row starts from what was shown).
        Campo& mantemAoLimpar();
        // A change keeps the text as shown (texts are otherwise trimmed, numbers cleaned of
        // their alignment blanks).
        Campo& semAjuste();
        // Numbers and numeric codes: 0 shows an empty box, not the mask's blanks.
        Campo& vazioSeZero();
        // Masked boxes: the column holds only what the digit places hold, no literals.
        Campo& semLiterais();
        // Texts and text codes: a blank text writes `valor` (one blank for a one-character
        // column that must hold one).
        Campo& vazioGravaComo(const QString& valor);
        // Dates: a blank column shows today, but a change writes the column only when the
        // operator set the picker since (a new row gets the date shown).
        Campo& vaziaSemHoje();
        // Option groups: the box ticked by a blank or null value (and whose value a row
        // gets when none is ticked), the box ticked by any value no box stands for, the box
        // ticked by clearing (none by default).
        Campo& paraVazio(QAbstractButton* botao);
        Campo& paraOutros(QAbstractButton* botao);
        Campo& limpaCom(QAbstractButton* botao);
        // Numbers: written as the whole number the text begins with (blanks before it
        // skipped), 0 when it begins with anything else ("12 dias" is 12, "a1" is 0).
        Campo& numeroInicial();
        // Written by an insert only: a change leaves the column as stored.
        Campo& soNaInclusao();

        Tipo tipo;
        QString coluna;
        QWidget* controle = nullptr;
        QCheckBox* marcaData = nullptr;  // DataOpcional on a QDateEdit: its check box
        QString mascara;                 // Inteiro, Decimal, ListaCodigos
        int largura = 0;                 // ListaCodigos, ListaSiglas: characters of the code
        QList<Opcao> opcoes;
        QAbstractButton* botaoVazio = nullptr;
        QAbstractButton* botaoOutros = nullptr;
        QAbstractButton* botaoLimpo = nullptr;
        QString marcada, desmarcada;  // Marca
        bool limpa = true, ajusta = true, zeroVazio = false, literais = true;
        bool temValorVazio = false;
        QString valorVazio;
        bool semHoje = false;
        bool inicial = false, soInclusao = false;
    };

    // --- declaring ---
    Campo& texto(const QString& coluna, QLineEdit* caixa);
    Campo& texto(const QString& coluna, QPlainTextEdit* caixa);
    // An editable list whose text is the value (not a code cut from an item).
    Campo& texto(const QString& coluna, QComboBox* lista);
    Campo& mascara(const QString& coluna, ui::MaskedEdit* caixa);
    Campo& hora(const QString& coluna, ui::MaskedEdit* caixa);
    // Shown by FormataNumero with `mascara` (empty: the plain number); written as the number
    // typed, a blank box as 0: a whole number through ConverteNumero, a decimal one in the
    // Brazilian form (NumeroBrasileiro), to the mask's decimals.
    Campo& inteiro(const QString& coluna, QLineEdit* caixa, const QString& mascara = {});
    Campo& decimal(const QString& coluna, QLineEdit* caixa, const QString& mascara);
    Campo& data(const QString& coluna, QDateEdit* data);
    Campo& dataOpcional(const QString& coluna, ui::DataOpcional* data);
    Campo& dataOpcional(const QString& coluna, QDateEdit* data, QCheckBox* marcada);
    // Shown as the code alone through `mascara` ("####"); written as the number the text's
    // first characters (as many as the mask) begin with, blanks ignored; 0 when blank.
    Campo& listaCodigos(const QString& coluna, QComboBox* lista, const QString& mascara);
    // Shown as stored; written as the text's first `largura` characters.
    Campo& listaSiglas(const QString& coluna, QComboBox* lista, int largura);
    Campo& opcoes(const QString& coluna, std::initializer_list<Opcao> opcoes);
    Campo& marca(const QString& coluna, QCheckBox* caixa,
                 const QString& marcada = QStringLiteral("S"),
                 const QString& desmarcada = QStringLiteral("N"));
    Campo& senha(const QString& coluna, QLineEdit* caixa);
    // Whole numbers typed as the leading number of the text in the Brazilian form (blanks
    // anywhere ignored, the comma the decimal sign, "1,5" and "1.5" alike), rounded half
    // away from zero; shown without blanks, and 0 (or NULL, or a value that rounds to 0) as
    // an empty box.
    Campo& inteiroInicial(const QString& coluna, QLineEdit* caixa);
    // Hundredths typed as the leading number, as inteiroInicial reads it; shown with the
    // comma ("1,75", "0,4", "2"), 0 and NULL as an empty box.
    Campo& decimalInicial(const QString& coluna, QLineEdit* caixa);
    // A percentage to exact ten-thousandths, typed as one number of the Brazilian form
    // ("12,5", "1.250,75"), shown as "###.####" writes it without blanks or trailing zeros
    // ("12,5", "50,", "," for 0); NULL shows an empty box.
    Campo& percentual(const QString& coluna, QLineEdit* caixa);
    // A column that every save (insert and change) writes with this value.
    void sempre(const QString& coluna, const QVariant& valor);

    // The key: cleared and enabled with the fields, shown by the window's key display and
    // written by an insert only. A numeric key is the number the box begins with (blanks
    // before it only), valid above 0; a text key is the text trimmed, valid when not blank,
    // in capitals when `maiusculas`.
    void chave(const QString& coluna, QLineEdit* caixa);
    void chaveTexto(const QString& coluna, QLineEdit* caixa, bool maiusculas = false);
    // A numeric key that may be negative: any whole number but 0 is a key; a text whose
    // number has a fraction ("12.5") gives none.
    void chaveComSinal(const QString& coluna, QLineEdit* caixa);
    // A control enabled and disabled with the fields that holds no column.
    void acompanha(QWidget* controle);
    // A column that a new row gets with this value; a change leaves it alone.
    void naInclusao(const QString& coluna, const QVariant& valor);

    // --- what the window derives ---
    void limpa() const;
    void habilita(bool habilitado) const;
    // Before a change: texts trimmed, numbers without their alignment blanks.
    void ajustaAlteracao() const;
    // The fields from the current row of `rs` (the key aside).
    void mostra(const db::Recordset& rs) const;
    // The fields into the current row of `rs`: a new row gets every column, a change only
    // the columns that `alteradas` names.
    void grava(db::Recordset& rs, bool inclusao) const;
    // The first enabled number box whose text reads as no number of its kind ("1,2,3",
    // "12%" in a decimal box), which a save refuses; nullptr when every one reads.
    const Campo* numeroIlegivel() const;
    static QString mensagemNumeroIlegivel(const Campo& c);
    // The columns whose field holds a value other than the current row of `rs` (a null
    // column, an empty text and blanks at the end of a text count alike).
    QStringList alteradas(const db::Recordset& rs) const;

    // The key.
    QWidget* campoChave() const { return m_chave; }
    const QString& colunaChave() const { return m_colunaChave; }
    bool temChave() const { return m_chave != nullptr; }
    void mostraChave(const db::Recordset& rs) const;
    QVariant chaveDigitada() const;

    // The texts the pick lists show, in their order, to give back once the saved row is
    // shown again (devolveTextosDasListas).
    QStringList textosDasListas() const;
    // Each pick list takes back its text from `textos` where that text reads the same code
    // the list now shows: after a save, "1-Interv.em Hor.Fixo" stays so rather than "1".
    void devolveTextosDasListas(const QStringList& textos) const;
    // What the field of a column would write (as a save reads it); invalid when no field
    // holds the column or it writes nothing.
    QVariant valor(const QString& coluna) const;
    // The field of a column, or nullptr.
    const Campo* campo(const QString& coluna) const;
    QWidget* controle(const QString& coluna) const;

private:
    Campo& novo(Tipo tipo, const QString& coluna, QWidget* controle);
    std::vector<std::unique_ptr<Campo>> m_campos;
    QList<QWidget*> m_acompanham;
    QList<std::pair<QString, QVariant>> m_naInclusao;
    QList<std::pair<QString, QVariant>> m_sempre;
    QLineEdit* m_chave = nullptr;
    QString m_colunaChave;
    bool m_chaveTexto = false;
    bool m_chaveMaiusculas = false;
    bool m_chaveComSinal = false;
};
