#pragma once
// The rules of the punch maintenance window, without widgets: who is listed, how a day row
// shows as a working row of the grid and the panel and goes back, where the grid's current
// cell may rest, how a punch text is normalised, the name search and the save.
#include "core/Apontamento.h"
#include "core/Variante.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <array>
#include <optional>

namespace db {
class Connection;
}

namespace manutencao {

class CopiaTrabalho;

// One employee of the window's list.
struct EmpregadoManutencao {
    int CodigoEmpregado = 0;
    QString DataAdmissao, Nome, Funcao, EstruturaOrganizacional;
};

// What narrows the list: the user's structures as an SQL fragment with its bound values.
struct FiltroEmpregados {
    QString estruturas;          // gFiltroEstruturas
    QVariantList valores;        // gFiltroEstruturasValores
    bool porNome = false;        // gOrdemEmpregados "N"
    QString bancoDados;          // gBancoDados: the dialect words
};

// The company's employees whom the import and the calculation select for the period:
// admitted in the end month or before, not dismissed or dismissed in the start month or
// later, not exempt ("S"; NULL is not exempt). Throws db::DbError.
QVector<EmpregadoManutencao> CarregaEmpregadosPeriodo(db::Connection& c, int empresa, const QDate& de,
                                                      const QDate& ate, const FiltroEmpregados& f);

// A leave that touches the period, for the situation text.
struct AfastamentoPeriodo {
    int CodigoEmpregado = 0;
    QString DataSaida, DataRetorno, MotivoAfastamento;
};
// Begun by the end and open (NULL or blank return) or returned by the start.
QVector<AfastamentoPeriodo> CarregaAfastamentosPeriodo(db::Connection& c, int empresa, const QDate& de,
                                                       const QDate& ate);
// "Ativo", or "Afastado: " reason " - " start " A " return (dates as dd/MM/yyyy from their
// characters, so that a blank return keeps its blanks around the slashes).
QString Situacao(int empregado, const QVector<AfastamentoPeriodo>& afastamentos);
// "yyyyMMdd" as "dd/MM/yyyy" by its characters (a shorter text gives its pieces as they are).
QString DataDosCaracteres(const QString& ymd);

// The company's structure nodes: name by code (the first row of a code).
QHash<QString, QString> CarregaEstruturas(db::Connection& c, int empresa);
// A structure code followed by "-" and its node's name when the company has that node.
QString EstruturaComNome(const QString& codigo, const QHash<QString, QString>& nomes);

// The combo items: the code right-aligned in six (four) characters, "-", the name.
QString ItemEmpregado(int codigo, const QString& nome);
QString ItemJustificativa(int codigo, const QString& descricao);
// The code a combo text begins with: its first `largura` characters read as a number.
int CodigoInicial(const QString& texto, int largura);

// The first employee, in list order, whose name begins with the text, where "%" stands for
// any run of characters; letter case is ignored. -1 when none.
int ProcuraNome(const QVector<EmpregadoManutencao>& lista, const QString& texto);

// A day as the grid and the panel show it: marks "X" or " ", punches and times as stored
// (five blanks for an empty one).
struct LinhaTrabalho {
    QDate data;
    QString DiaSemana, Feriado, Folga, Ferias;
    std::array<QString, 4> Horario;
    std::array<QString, 24> Apont, ApontOrig;
    std::array<int, 24> ApontJus{};
    QString FuncaoRelogio;
};
LinhaTrabalho LinhaDoDia(const Apontamento& dia);

// A punch or schedule text normalised: a one-digit hour or minute completed ("8.30" 08.30,
// "12.3" 12.30), blanks and separators alone five blanks; nothing for any other text that
// does not become a time the calculation reads: two digits of hours below 24, "." or ":",
// two digits of minutes below 60 ("1230", "8.3", "12.", "8 .00", "17:75", "xx.xx").
std::optional<QString> VerHHora(const QString& texto);

// A refused text of a save: its day and column.
struct HorarioRecusado {
    QDate dia;
    QString coluna;  // "Horario1", "Apont03", ...
    QString texto;
    QString mensagem() const;
};
// Puts the working row back into its day row: marks "S" for "S", "X" or "*", else "N"; times
// and punches through VerHHora (a blank one keeps the day's blank as stored); codes and
// FuncaoRelogio as they are. Leaves every other column. The refused text, if any, with
// the day unchanged.
std::optional<HorarioRecusado> AplicaLinha(const LinhaTrabalho& linha, Apontamento& dia);

// The panel's texts: a stored punch shown in a "99:99" box ("07.30" 07:30, empty "  :  "),
// and a box's text as the slot's punch (blank hours: five blanks; else the separator ".").
QString CaixaDoPunch(const QString& punch);
QString PunchDaCaixa(const QString& caixa);

// Where the grid's current cell may rest (columns numbered as the grid's 36).
enum class CasoGuarda { A, B, C };
CasoGuarda CasoDaGuarda(const Variante& variante, int empresa, const QString& tipoRelogio);
int ColunaGuardada(CasoGuarda caso, int coluna);
inline constexpr int kColunaFeriado = 4, kColunaHorario1 = 7, kColunaApont01 = 11, kColunaFuncao = 35;

// The tall layout of the variants and of the clock kind "M".
bool LayoutAlto(const Variante& variante, int empresa, const QString& tipoRelogio);

// The save of the working rows into the copy's days (by date; a day without a working row,
// or a row without a day, is left) and then into the database (CopiaTrabalho::grava). A
// refused text stops it before anything is written. Throws db::DbError / ConcurrencyError.
struct ResultadoGravacaoHorarios {
    std::optional<HorarioRecusado> recusado;
    int dias = 0;  // day rows written
};
ResultadoGravacaoHorarios GravaHorarios(db::Connection& c, CopiaTrabalho& copia,
                                        const QVector<LinhaTrabalho>& linhas);

} // namespace manutencao
