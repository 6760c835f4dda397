#pragma once
// Field rules of the leave register (dnvAfastamentos) that need no window: the catalogue of
// its columns with the control and stored form of each, the pick-list items and the texts
// the lists keep on leaving, the leave types of a reason and the return date they set, the
// checks of the employee code, the reason, the type and the structure node over the rows the
// window loaded, and the moves of the main selection over the leaves it may show.
#include "MapaCampos.h"
#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace db { class Recordset; class Connection; }

// ---- the columns -------------------------------------------------------------------------

// A column of the leave and the field-map kind its control stores it by: DataOpcional
// ("yyyyMMdd", "" for a picker without a date), ListaSiglas (the first `largura` characters
// of a pick list's text, shown as stored; the reason is shown with its description by the
// window), Texto (as typed, not trimmed), Hora ("  :  " when empty), Mascara (the CNPJ box's
// full layout), Inteiro (the whole number the text begins with, 0 shown empty), Marca ("S"
// ticked, "N" otherwise) and Opcoes (optSim "S", optNao "N").
struct ColunaAfastamento {
    QString coluna;      // column of dnvAfastamentos
    QString controle;    // objectName of its control ("lstCodParteAtingidaAcidente(3)")
    MapaCampos::Tipo tipo;
    int largura = 0;     // ListaSiglas: characters stored
    bool naAlteracao = true;  // a change writes it (the reason, the type and the option not)
};

// Every column the window shows and writes, in the order the display sets them; the key
// columns (CodigoEmpresa, CodigoEmpregado, DataSaida) are not among them.
const QList<ColunaAfastamento>& ColunasAfastamento();

inline const QString kHoraVazia = QStringLiteral("  :  ");
inline const QString kCNPJVazio = QStringLiteral("   .   .   /    -  ");
inline const QString kMascaraHora = QStringLiteral("99:99");
inline const QString kMascaraCNPJLocal = QStringLiteral("999.999.999/9999-99");

// The whole number a box's text begins with, blanks before it skipped: "12 dias" is 12, a
// letter first or a blank text is 0. Also the employee code of txtCodigo ("   123-ANA").
int NumeroDoTexto(const QString& texto);
// A date column as a picker shows it: none for a blank or unreadable text.
std::optional<QDate> DataDaColuna(const QString& texto);

// ---- pick lists ----------------------------------------------------------------------------

// "code-description".
QString ItemCodigo(const QString& codigo, const QString& descricao);
// The employee picker's item: the code right-aligned in six places, "-", the name.
QString ItemEmpregado(int codigo, const QString& nome);
// A structure node's item: its code, blanks to make up 2 per missing character and one more
// for a node above the last level, a blank, its name; the first `tamanho` characters trimmed
// give the code back.
QString ItemEstrutura(const QString& codigo, const QString& nome, int tamanho);
// The eSocial reason item: the code in two digits, "-", the description.
QString ItemMotivoeSocial(int codigo, const QString& descricao);
inline constexpr int kMotivoSuspensao = 37;
inline const QString kDescricaoSuspensao =
    QStringLiteral("Suspensão temporária de contrato de trabalho nos termos da MP 936/2020");

// The fixed lists, by the objectName of their combo (the arrays by their family name).
QStringList ListaFixa(const QString& controle);
// The combos with a fixed list.
QStringList ListasFixas();

// The leave types of a reason (its first two characters): items for 02, 04 and 05, none
// for any other.
QStringList TiposAfastamento(const QString& motivo);

// The characters a combo keeps of its text when it is left (0: it keeps it whole), by its
// objectName or family name.
int CaracteresMantidos(const QString& controle);
// The drop-down width in twips of a combo's list (0: its own width).
int LarguraListaAberta(const QString& controle);
// The text cut to the leading characters the combo keeps.
QString CorteAoSair(const QString& controle, const QString& texto);

// ---- checks --------------------------------------------------------------------------------

// What the window loaded for its checks: the reasons (dnvSituacaoRAIS) by code, the
// company's structure nodes and full structure length, and the employees it may show
// (the company's employees within the user's structures) with their name and structure.
struct EmpregadoVisivel {
    QString nome;
    QString estrutura;
};
struct TabelasCarregadas {
    QMap<QString, QString> motivos;     // Codigo (trailing blanks dropped) -> Descricao
    bool estruturasAbertas = false;     // a structure definition exists (nodes were read)
    QSet<QString> estruturas;           // CodigoEstrutura of every node of the company
    int tamanhoEstrutura = 0;           // EOTam1 + ... + EOTam6
    QHash<int, EmpregadoVisivel> empregados;
};

// The reason box's text as MostraAfastamento shows it: the code alone, or "code-description"
// when the code is a known reason; empty for a null reason.
QString MotivoExibido(const QVariant& codigo, const QMap<QString, QString>& motivos);

enum class ResultadoMotivo { Vazio, SemMotivos, Invalido, Valido };
// The reason check on leaving lstMotivoAfastamento: the text (first 60 characters kept)
// looked up by its first two characters.
ResultadoMotivo VerificaMotivo(const QString& texto, const QMap<QString, QString>& motivos);
inline const QString kMsgSemMotivos = QStringLiteral("Nenhum Motivo do Afastamento cadastrado!");
inline const QString kMsgMotivoInvalido = QStringLiteral("Motivo do Afastamento inválido!");

// The leave-type check: accepted, and the days after the leave date on which the return date
// falls (0: the return date stays).
struct ResultadoTipo {
    bool aceito = false;
    int diasRetorno = 0;
};
ResultadoTipo VerificaTipo(const QString& motivoTexto, const QString& tipoTexto);
inline const QString kMsgTipoInvalido = QStringLiteral("Tipo do Afastamento inválido!");

// The structure check: the messages in the order shown (none: the code is a last-level node
// of the company); `devolveFoco` when the focus goes back to the box.
struct ResultadoEstrutura {
    QStringList mensagens;
    bool devolveFoco = false;
    bool valida() const { return mensagens.isEmpty(); }
};
ResultadoEstrutura VerificaEstrutura(const QString& texto, const TabelasCarregadas& t);
// The structure code the box's text stands for: its first `tamanho` characters, trimmed.
QString CodigoEstruturaDoTexto(const QString& texto, int tamanho);
inline const QString kMsgSemEstrutura = QStringLiteral("Nenhuma Estrutura Organizacional cadastrada!");
inline const QString kMsgEstruturaInvalida =
    QStringLiteral("Código da Estrutura Organizacional inválido!");
inline const QString kMsgEstruturaNivel =
    QStringLiteral("A Estrutura Organizacional selecionada não corresponde ao último nível !");

inline const QString kMsgEmpregadoNaoCadastrado = QStringLiteral("Empregado não Cadastrado!");
inline const QString kMsgAfastamentoCadastrado = QStringLiteral("Afastamento já Cadastrado!");

// ---- the main selection -------------------------------------------------------------------

// "Select * from dnvAfastamentos Where CodigoEmpresa = ? Order by CodigoEmpregado, DataSaida":
// an employee's leaves in a run, the most recent last.
QString SqlAfastamentosEmpresa();
// The company's employees within the user's structures (gFiltroEstruturas), read once: code,
// name and structure.
QHash<int, EmpregadoVisivel> LeEmpregadosVisiveis(db::Connection& c, int empresa);

// From the current row, forward to the first leave whose employee may be shown; false when
// none lies before the end (the selection then stands on its last row).
bool AvancaAteVisivel(db::Recordset& rs, const QHash<int, EmpregadoVisivel>& visiveis);
// From the current row (a leave of `codigo`) forward to the last of that employee's run of
// rows; nothing when the selection stands after its last row.
void PosicionaUltimoAfastamento(db::Recordset& rs, int codigo);
// The first row of `codigo` from the first row, then its last (PosicionaUltimoAfastamento);
// false, at eof, when the employee has no leave.
bool LocalizaUltimoAfastamento(db::Recordset& rs, int codigo);

// The audit key: company "-" employee "-" DataSaida as stored.
QString ChaveAfastamento(int empresa, int empregado, const QString& dataSaida);
