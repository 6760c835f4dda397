#pragma once
// The audit log: one row of dnvLOG per login and exit, register change, listing, import,
// calculation, excuse run, file generation, transfer and SQL command.
//
// Contract for the windows: each audited window sets its routine and option codes
// (AtribuiCodigosAuditoria with its own name, and its mode for the multi-mode windows)
// every time it becomes active; before each append the caller sets gAcao and gChave
// (RegistraLog does both and appends).
//
// Keys: numbers without leading zeros, dates "yyyyMMdd" unless a form says otherwise, parts
// joined by "-" (ChaveLog); only the first 30 characters are stored. The forms in use:
//   login "ENTROU", exit "SAIU";
//   clocks, layouts, rules, event tables, justifications, payroll events, work schedules,
//     job titles: the code; companies, termination causes, employee situations: the code as
//     stored; states: Sigla; users: CodigoUsuario;
//   structure: company-CodigoEstrutura without blanks; employees: company-employee;
//   leaves: company-employee-DataSaida; hours-bank entries: company-employee-Data;
//   register listings "TODOS" ("RESUMO-TODOS" / "COMPLETO-TODOS" for companies and
//     employees, "SELECAO" for leaves);
//   runs over a period: company-start-end, then "TODOS" or the employee (imports,
//     calculation), "TODOS-J" or employee + "-J" (excuses re-applied after a calculation);
//   AFDT and ACJEF files: company-start-end with dates "ddMMyyyy";
//   transfer: "I-" target company "-" new employee, "B-" source company "-" old employee;
//   printer selection: the quick-print target, then the printer's device name.
#include "platform/text/Datas.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>

// Appends one row to gRsLog: Usuario gUsuario, Data and Hora of the moment ("yyyyMMdd",
// "hhmmss"), Chave the first 30 characters of gChave, Rotina gRotina, Opcao gOpcao, Acao
// gAcao. Never fails to its caller: a row that could not be written leaves one line on
// standard error and is told to the operator through the notice the windows install.
void GravaLog();

// What shows the operator that an audit row was not written (the main window installs its
// message box); an empty function shows nothing.
void DefineAvisoAuditoria(std::function<void(const QString& mensagem)> aviso);

// Sets gAcao and gChave, then appends.
void RegistraLog(const QString& acao, const QString& chave);

// Action codes.
inline const QString AcaoEntradaSaida = QStringLiteral("00");   // login and exit
inline const QString AcaoInclusao = QStringLiteral("01");
inline const QString AcaoAlteracao = QStringLiteral("02");
inline const QString AcaoExclusao = QStringLiteral("03");       // also clearing time records
inline const QString AcaoListagem = QStringLiteral("04");
inline const QString AcaoGeracao = QStringLiteral("05");        // files, generated schedules
inline const QString AcaoProcessamento = QStringLiteral("06");
inline const QString AcaoTransferencia = QStringLiteral("07");
inline const QString AcaoImportacao = QStringLiteral("08");     // also excuses re-applied
inline const QString AcaoComandoSQL = QStringLiteral("09");

struct CodigosAuditoria {
    QString rotina;  // 2 characters
    QString opcao;   // 3 characters
    bool operator==(const CodigosAuditoria&) const = default;
};

// The routine and option codes of a window by its exact name (FrmCargos, FrmLoginPonto, ...)
// from the window catalogue (CatalogoJanelas.h); for FrmImportarArquivoRelogio,
// FrmJustificarColetiva and FrmCartaoPonto, by the mode it was opened with. No value for a
// window that assigns no codes or an unknown mode.
std::optional<CodigosAuditoria> CodigosDaJanela(const QString& janela, const QString& modo = {});

// gRotina and gOpcao from CodigosDaJanela; false, and nothing changed, when it has none.
bool AtribuiCodigosAuditoria(const QString& janela, const QString& modo = {});

// One part of a key: a text as it is, a number without leading zeros, a date "yyyyMMdd".
class ParteChave {
public:
    ParteChave(const QString& texto) : m_texto(texto) {}
    ParteChave(const char* texto) : m_texto(QString::fromUtf8(texto)) {}
    ParteChave(int numero) : m_texto(QString::number(numero)) {}
    ParteChave(qlonglong numero) : m_texto(QString::number(numero)) {}
    ParteChave(const QDate& data) : m_texto(text::ymd(data)) {}
    const QString& texto() const { return m_texto; }

private:
    QString m_texto;
};

// The parts joined by "-": ChaveLog({12, inicio, fim, "TODOS"}) gives "12-20090301-20090331-TODOS".
QString ChaveLog(std::initializer_list<ParteChave> partes);

