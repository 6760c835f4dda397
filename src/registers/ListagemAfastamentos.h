#pragma once
// The leave listing without its window: the listing options as the options dialog hands them
// over, the two statements they give (every value bound), and the spool lines of the leaves.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace db { class Recordset; }

struct OpcoesListagemAfastamentos {
    QString tipoRelatorio = QStringLiteral("A");  // "A" not dismissed, "D" dismissed, else all
    QString empregadoInicial, empregadoFinal;    // the bound: the number the text begins with
    bool condicaoE = false;   // E between the code range and the dates
    bool condicaoE1 = false;  // E before the reason
    QString dataInicial, dataFinal;          // DataSaida, "yyyyMMdd" or blank
    QString retornoInicial, retornoFinal;    // DataRetorno
    QString motivo;                          // MotivoAfastamento, or blank

    // From the shared variables the dialog sets.
    static OpcoesListagemAfastamentos DasVariaveis();
};

// The employees of the company that the listing may print, with the dismissal condition of
// the employee set and the user's structure filter, in code order: CodigoEmpregado, Nome.
QString SqlEmpregadosListagem(const OpcoesListagemAfastamentos& o, int empresa,
                              QVariantList& valores);
// The company's leaves that the options select, in CodigoEmpregado, DataSaida order. The
// conditions stand in one group, each joined to those before it by its connector (And
// before Or as the database takes them).
QString SqlAfastamentosListagem(const OpcoesListagemAfastamentos& o, int empresa,
                                QVariantList& valores);

inline const QString kTituloListagemAfastamentos =
    QStringLiteral("LISTAGEM DE AFASTAMENTOS (EMPREGADOS)");
inline constexpr int kLinhasPaginaAfastamentos = 50;

// The spool records of the selected leaves (`afastamentos`, in their order), printed for the
// employees of `nomes` (code -> name as stored). `escreve` takes one block: a page break is
// tested only before it, so an employee's heading and first leave and a leave with its
// observation stay together; a leave of an employee not printed is an empty block. Stops
// when `escreve` says no.
void EscreveAfastamentos(db::Recordset& afastamentos, const QHash<int, QString>& nomes,
                         const std::function<bool(const QStringList&)>& escreve);

// One leave line and its observation lines.
QStringList LinhasAfastamento(const db::Recordset& rs);
