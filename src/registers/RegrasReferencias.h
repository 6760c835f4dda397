#pragma once
// Field and listing rules of the five reference registers (states, termination causes,
// employee situations, job titles, payroll events) that need no window: the two key kinds,
// the description search pattern, the payroll event's percentage box, the occupation pick
// list, and the listing of each register.
#include "reports/PaginasSpool.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace db { class Recordset; }

// ---- keys --------------------------------------------------------------------------------

// A text key is kept in upper case once its box is left.
QString ChaveTextoAoSair(const QString& texto);
// A numeric key is the whole part of the number its text begins with, blanks ignored: "0012"
// is 12, "-5" is -5, "1a2" is 1, "1.9" is 1, a blank text or "abc" is 0.
qlonglong ValorChaveNumerica(const QString& texto);

// ---- description search ------------------------------------------------------------------

// The pattern of a description search: the text with "%" appended unless it already ends
// in one.
QString PadraoBusca(const QString& texto);
// `texto` matched against a LIKE pattern: "%" stands for any run of characters (none
// included), "_" for any one character; letter case is ignored.
bool CasaPadrao(const QString& texto, const QString& padrao);

// ---- the payroll event's percentage box --------------------------------------------------

inline const QString kMascaraPercentual = QStringLiteral("###.##");
inline const QString kMensagemPercentualInvalido = QStringLiteral("Percentual inválido!");

// Entering the box: its number written plainly in the locale (" 50,00" gives "50", "  7,50"
// gives "7,5", "1a2" gives "12"), or empty for zero or no number.
QString PercentualAoEntrar(const QString& texto);
// Leaving the box: a blank text stays as it is; a number of the locale (an optional sign,
// digits, at most one decimal sign) becomes its two-decimal text ("50" gives " 50,00");
// anything else is refused (no value).
std::optional<QString> PercentualAoSair(const QString& texto);
// The same for any number box with its mask: entering gives the plain number, leaving
// formats a number of the locale by `mascara` and refuses anything else.
QString NumeroAoEntrar(const QString& texto);
std::optional<QString> NumeroAoSair(const QString& texto, const QString& mascara);
// The value saved from the box's text, whatever it holds: its digits and decimal sign read
// as a number (blank gives 0, "1a2" gives 12).
double PercentualGravado(const QString& texto);

// ---- the occupation pick list of the job titles register --------------------------------

inline const QString kTextoCarregaCBO = QStringLiteral("Carregando tabela de Novo CBO (2002)");
// A pick-list item: the code, "-" and the occupation's name as stored.
QString ItemCBO(const QString& codigo, const QString& descricao);
// The occupation code of the list's text: its first six characters.
QString CodigoCBO(const QString& texto);
// The pick list's items from dnvCBO2002, in code order: counts the rows first (the
// dialect's row-count item), opens `rs` on every row and keeps it open for the list's
// check; `progresso(lidas, maximo)` follows each row read, the maximum being the count or
// 1 when there is none.
QStringList CarregaTabelaCBO(db::Recordset& rs,
                             const std::function<void(int lidas, int maximo)>& progresso = {});

// ---- listings ----------------------------------------------------------------------------

// The detail records of one row of each register.
QString LinhaEstado(const QString& sigla, const QString& descricao, const QString& cepIni,
                    const QString& cepFim);
QStringList LinhasCausaRescisao(const QString& codigo, const QString& descricao);
QStringList LinhasSituacaoRAIS(const QString& codigo, const QString& descricao);
QString LinhaCargo(qlonglong codigo, const QString& descricao, const QString& novoCBO);
QString LinhaEvento(const QVariant& codigo, const QString& descricao, const QString& tipo,
                    const QVariant& percentual);

struct ListagemReferencia {
    QString titulo;         // listing title
    QString cabecalho;      // column heads
    LayoutListagem layout;  // banner, widths, line limit
    QString mensagemVazia;  // nothing to list
    // The detail records of the current row of the register's main selection.
    std::function<QStringList(const db::Recordset&)> linhas;
};

enum class Referencia { Estados, CausaRescisao, SituacaoRAIS, Cargos, EventosFiscal };
const ListagemReferencia& ListagemDe(Referencia r);
