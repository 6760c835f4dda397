#pragma once
// The two legal files of the console's modes "C" and "D": the AFDT (treated punches) and the
// ACJEF (journey control). Both are fixed-width records (platform/text/RegistroFixo.h) in
// Windows-1252, numbered by a record sequence number: a header, the file's own records and a
// trailer. The run writes each record as it is built, in order, under a temporary name
// (holding one employee's rows at a time), then stages the file's lines in dnvAuxiliarFiscal
// and renames the file over the old one once complete.
//
//   legais::ParametrosFiscais p = legais::ParametrosFiscais::doConsole(ctx);
//   legais::GeraArquivoAFDT(gConexao, ctx, p);   // messages and the audit through ctx
#include "reports/ModosConsole.h"
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct Apontamento;
struct ContextoConsole;
struct HorarioConsole;

namespace db {
class Connection;
}

namespace text {
class BlocoRegistros;
}

namespace legais {

enum class ArquivoFiscal { AFDT, ACJEF };

// The current company's row of dnvEmpresas, as stored.
struct EmpresaFiscal {
    int codigo = 0;
    QString razaoSocial;
    QString tipoInscricao;
    QString numInscricao;
};

// The registration fields of the header: the kind (position 11) and the two numbers.
struct InscricaoFiscal {
    QString tipo;  // "1" CNPJ, else CEI
    QString cnpj;  // 14 digits, or 14 zeros for a CEI
    QString cei;   // 12 digits, or 12 zeros for a CNPJ
};

// The company's registration for the header: a blank kind reads "1"; a CNPJ takes the 14
// digit places of the mask "999.999.999/9999-99" after its first, a CEI the digits of the
// number, which must be 12. Nothing, with the reason naming the company, otherwise.
std::optional<InscricaoFiscal> InscricaoDaEmpresa(const EmpresaFiscal& e, QString* erro);

// The leading digits of a text, blanks ignored, without leading zeros ("" for none): a
// whole number of any length, as the records write it.
QString NumeroInteiro(QStringView texto);

// Header (type "1", 215 bytes) and trailer (type "9", 10 bytes).
QByteArray RegistroCabecalho(const EmpresaFiscal& e, const InscricaoFiscal& i, const QDate& inicio,
                             const QDate& fim, const QDateTime& geracao);
QByteArray RegistroTrailer(qint64 sequencia);

// What the AFDT looks up: the serial number of each clock (CodigoRelogio) and the
// description of each justification code.
struct ReferenciasAFDT {
    QHash<qint64, QString> series;
    QHash<int, QString> motivos;
};

// The AFDT detail records (type "2", 155 bytes) of one day row: its treated punches in slot
// order, each "E"/"S" with its pair number and origin "O" (an imported punch equal to it,
// whose clock it takes) or "I" (no clock: a serial of zeros; its slot's justification as the
// motive); then each imported punch no treated one matched, as "D". Each record is dated on
// the day its punch was made (the next one past midnight) and takes ++sequencia. An "I" or
// "D" punch whose slot has no registered justification is refused: false, no record added,
// with `erro` naming the employee, the day and the punch.
bool RegistrosAFDT(const Apontamento& dia, const QString& pis, const ReferenciasAFDT& ref,
                   qint64& sequencia, std::vector<QByteArray>& linhas, QString* erro = nullptr);
// The same built in place after the records `registros` holds (a refused day adds none).
bool RegistrosAFDT(const Apontamento& dia, const QString& pis, const ReferenciasAFDT& ref,
                   qint64& sequencia, text::BlocoRegistros& registros, QString* erro = nullptr);

// The ACJEF schedule record (type "2", 30 bytes): the first weekday of Seg..Dom whose entry
// is not blank, its four times as HHMM; 16 blanks when every weekday is blank.
QByteArray RegistroHorarioACJEF(qint64 sequencia, const HorarioConsole& h);

// The four overtime bands of a day after the night split: minutes, payroll events and
// modality ('D' day, 'N' night).
struct BandasACJEF {
    std::array<std::int64_t, 4> minutos{};
    std::array<int, 4> eventos{};
    std::array<char, 4> modalidade{'D', 'D', 'D', 'D'};
};

// The night overtime taken from the last bands in use into the first free band. A remainder
// larger than the band it comes from empties that band and takes the rest from the bands
// before it; no band goes below 0 and the bands' total stays.
BandasACJEF DivisaoNoturna(BandasACJEF b, std::int64_t noturna);

// The employee columns a day record of the ACJEF carries.
struct EmpregadoFiscal {
    QString pis;
    int horarioTrabalho = 0;
    int horarioApontamento1 = 0;
    QString nome;  // for the messages
};

// The day's bands as its record carries them: the stored pairs after the night split.
BandasACJEF BandasDoDiaACJEF(const Apontamento& dia);

// The ACJEF day record (type "3", 91 bytes). `percentuais`: Formula1Percentual in hundredths
// by event code.
QByteArray RegistroDiaACJEF(qint64 sequencia, const Apontamento& dia, const EmpregadoFiscal& e,
                            const QHash<int, qint64>& percentuais);
// The same built in place after the records `registros` holds.
void RegistroDiaACJEF(text::BlocoRegistros& registros, qint64 sequencia, const Apontamento& dia,
                      const EmpregadoFiscal& e, const QHash<int, qint64>& percentuais);

// Where the ACJEF takes the overtime percentages from, as the window says it.
inline constexpr char kOrigemPercentuaisACJEF[] =
    "Percentuais das horas extras: campo \"Percentula p/ H.E.\" do evento de cada faixa, no cadastro "
    "\"Eventos (Rendimentos/Descontos)\" (Cadastros, Descrição Eventos).";

// The refusal of a day whose record would carry overtime at 0 percent: the first band with
// hours whose event is 0 or has no percentage in `percentuais`, named with the employee, the
// day, the band and where to give it one; nothing when every band with hours has one.
std::optional<QString> FaixaSemPercentualACJEF(const Apontamento& dia, const QHash<int, qint64>& percentuais);

// The refusal of a day whose overtime the bands do not hold whole (no event table to split it
// by, or more bands than the record's four): the employee, the day, the hours left out and
// the overtime; nothing when the bands hold it all.
std::optional<QString> HorasForaDasFaixasACJEF(const Apontamento& dia);

// "AFDT_" or "ACJEF_", the company as "000", "_", the period start as "MMyyyy", ".TXT", in
// `pasta`.
QString NomeArquivoFiscal(ArquivoFiscal tipo, const QString& pasta, int empresa, const QDate& inicio);

// The audit key of a run: the company, "-", the period start and end as ddMMyyyy.
QString ChaveAuditoriaFiscal(int empresa, const QDate& inicio, const QDate& fim);

// What a run takes from the console and the shared variables.
struct ParametrosFiscais {
    int empresa = 0;
    QString pastaTrabalho;
    QDate inicio, fim;
    bool estruturasDoUsuario = false;  // the user sees only some structures
    static ParametrosFiscais doConsole(const ContextoConsole& ctx);
};

inline constexpr char kEmpresaNaoCadastrada[] = "Empresa atual não cadastrada no Dunavel!";
inline constexpr char kArquivoFiscalRestrito[] =
    "O arquivo fiscal abrange todos os empregados da empresa e não pode ser gerado por um "
    "usuário com acesso restrito a estruturas organizacionais.";

// One run of mode "C" or "D": the file written under a temporary name record by record, then
// in one transaction dnvAuxiliarFiscal emptied and filled with its lines and the file renamed
// into place before the commit; the success message and the audit record "05" (in
// ctx.relatorio) only after a complete file. False when refused or failed,
// with the reason shown through ctx.execucao. Throws db::DbError.
GeracaoConsole GeraArquivoFiscal(ArquivoFiscal tipo, db::Connection& c, ContextoConsole& ctx,
                       const ParametrosFiscais& p);
inline GeracaoConsole GeraArquivoAFDT(db::Connection& c, ContextoConsole& ctx, const ParametrosFiscais& p) {
    return GeraArquivoFiscal(ArquivoFiscal::AFDT, c, ctx, p);
}
inline GeracaoConsole GeraArquivoACJEF(db::Connection& c, ContextoConsole& ctx, const ParametrosFiscais& p) {
    return GeraArquivoFiscal(ArquivoFiscal::ACJEF, c, ctx, p);
}

// Installs the generators of modes "C" and "D" in the console.
void InstalaArquivosFiscais();

} // namespace legais
