#pragma once
// The employee filter without its window: the 38 columns it may compare and order by, the
// seven signs, the checks of the condition rows and the statement they give. Every value is
// bound; only names of the field list reach the statement as identifiers, and the company
// and the user's structures restrict every condition.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

enum class TipoCampoFiltro { Texto = 1, Numero = 2, Data = 3 };

struct CampoFiltro {
    QString nome;  // the dnvEmpregados column
    TipoCampoFiltro tipo;
};

// The field list in its order (alphabetical), and the signs in theirs.
const QList<CampoFiltro>& CamposFiltro();
const QStringList& SinaisFiltro();
const CampoFiltro* CampoFiltroPorNome(const QString& nome);  // exact, case ignored

// A field box's text when the box is left: the first entry, in list order, that begins with
// the text trimmed (case ignored); none when no entry does. A blank text is not looked up.
std::optional<QString> CampoFiltroDe(const QString& texto);
inline const QString kMensagemCampoFiltroInvalido =
    QStringLiteral("Campo escolhido para filtro inválido!");

// One condition row as typed: field, sign, value, and the option that joins it to the next.
struct LinhaFiltro {
    QString campo, sinal, valor;
    bool e = false, ou = false;
};

enum class ControleFiltro { Campo, Sinal, Valor, CondicaoE, Ordem };

struct FalhaFiltro {
    QString mensagem;
    int linha;  // 0 to 9; the order box: -1
    ControleFiltro controle;
    bool tituloEmpregados = true;  // a warning titled "Empregados" (else the application's)
};

struct FiltroMontado {
    QList<FalhaFiltro> falhas;  // in row order; any: no statement
    bool semCondicao = false;   // every sign blank: nothing to do, nothing said
    QStringList campos;         // the field boxes afterwards (an entry completed)
    QString ordem;              // the order box afterwards
    QStringList valores;        // the value boxes afterwards ("%" appended)
    QString sql;
    QVariantList parametros;
};

// The statement of the filter for `empresa` within the structure condition (which begins
// with " And ", and its values), or the failures of its checks.
FiltroMontado MontaFiltro(const QList<LinhaFiltro>& linhas, const QString& ordem, int empresa,
                          const QString& filtroEstruturas, const QVariantList& valoresEstruturas);

// The employees of a company within the user's structures, in an order of the field list
// (a blank or unknown column: by code), descending when asked.
QString SqlEmpregados(const QString& filtroEstruturas, const QString& coluna, bool descendente);

// The order after a click on a grid column's header: the current column toggles between
// ascending and descending, any other sorts ascending; a column outside the field list
// changes nothing (false).
bool OrdemAposClique(const QString& clicada, QString& coluna, bool& descendente);
