#pragma once
// The report and file console's modes, as one table: each mode's menu entry, caption,
// layout, audit codes, data sets, body, outputs and ending. The console window, its run and
// the shell's menus read this table only; a mode adds a row here and installs its body,
// never another branch on the mode code.
//
//   const ModoConsole* m = ModoConsole::porCodigo(QLatin1Char('2'));
//   m->legenda;            // "Listagem de Apontamentos"
//   ModoDisponivel(u'2');   // false until a body for "2" is installed (InstalaCorpo)
//
// The bodies belong to the report builders (time card, listings, legal files, movement):
// each installs itself through InstalaCorpo / InstalaGerador / InstalaMovimentoFolha, and
// tests install stand-ins the same way. A mode without its body stays unoffered: its menu
// entry is disabled.
#include "core/Apontamento.h"
#include <QChar>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct ContextoConsole;
struct MovimentoMensalConsole;
namespace text {
class ArquivoRegistros;
}

namespace console {

// The data sets a run of the mode loads (activation and run preparation), as flags.
enum Dados : std::uint32_t {
    DadosEstruturas = 1u << 0,         // mRsEstruturas (when the company has a structure definition)
    DadosEventosApontamento = 1u << 1, // mRsEventosApontamento and the two day-type flags
    DadosRegras = 1u << 2,             // mRsRegras
    DadosJustificativas = 1u << 3,     // mRsJustificativas
    DadosEventos = 1u << 4,            // mRsEventos
    DadosMovimentoMensal = 1u << 5,    // mRsMovimentoMensal
    DadosListaEmpregados = 1u << 6,    // the two employee pick lists
    DadosHorarios = 1u << 7,           // mRsHorarios
    DadosApontamentos = 1u << 8,       // mRsApontamentos of the period
    DadosBancoHoras = 1u << 9,         // mRsBancoHoras up to the period end
    DadosBancoHorasVazio = 1u << 10,   // mRsBancoHoras without rows (the cards, which never read it)
    DadosControleAcessos = 1u << 11,   // mRsControleAcessos
    DadosHorariosEmpregado = 1u << 12, // mRsHorariosEmpregado
    DadosEtiquetas = 1u << 13,         // mRsAuxiliarCartao with a two-column label model
    DadosPrimeiroApontamento = 1u << 14, // mRsApontamentos: the first punch of one date
};

// What takes the run's employees.
enum class Corpo {
    PorEmpregado,      // the mode's body, once per selected employee
    Gerador,           // one whole-run generator instead of the selection and the loop
    DiasTrabalhados,   // the console counts the days and posts through GravaMovimentoMensal
};

// Where the structure condition of the employee selection comes from.
enum class FiltroEstrutura {
    Nenhum,
    Combo,   // the multi-selection panel when shown, else lstEstruturaOrganizacional
    Acesso,  // lstEstruturaAcesso
};

// The employee order of the selection.
enum class Ordem {
    Opcoes,        // the "Ordem de Impressão" options
    Configuracao,  // gOrdemEmpregados only
};

// The mode's period, whose first day dismissed employees are compared with: one dismissed on
// that day or later has days in the period.
enum class Corte {
    DataFinal,        // dtpDataInicial to dtpDataFinal
    Acesso,           // dtpDataAcesso ("Diário") or dtpDataInicioAcesso to dtpDataFimAcesso
    DataCompara,      // dtpDataComparaAcesso
    Presenca,         // dtpDiaPresencaInicial to dtpDiaPresencaFinal
};

// The dates in the run-end audit key.
enum class ChaveAuditoria {
    Periodo,       // dtpDataInicial-dtpDataFinal
    DataCompara,   // dtpDataComparaAcesso
    Acesso,        // dtpDataAcesso, or dtpDataInicioAcesso-dtpDataFimAcesso
    Presenca,      // dtpDiaPresencaInicial-dtpDiaPresencaFinal
    DoGerador,     // the generator appends its own
};

// How the run ends.
enum class Fim {
    Saida,        // the output stage: the preview stays, any other output closes the window
    FechaJanela,  // a file or generation mode: the window closes
};

// Whose sums the totals block after the loop prints.
enum class Totais {
    DaExecucao,        // the run's totals (mTotHorasExtras, mTotFaltasDias, ...)
    DaListagem,        // the daily listing's own sums (mHorasExtras, mFaltas, ...)
    ExtrasDaListagem,  // the listing's overtime, the run's totals for the rest
};

// The opening hours-bank balance of each employee (mSaldoAnteriorBH).
enum class SaldoBanco {
    Nenhum,   // not kept
    Zero,     // kept at nothing
    DoBanco,  // the bank's entries before the period, read alongside the loop
};

// What a run of the mode does besides its data sets and its body: the run reads these, never
// the mode's code.
struct ExecucaoModo {
    bool transacao = false;     // it writes, holding its rows from the first read to the commit
    bool bloqueiaDias = false;  // its day rows are read for update
    bool gravaDias = true;      // what a body changes in the day rows is written back (else split in memory only)
    bool arquivoFolha = false;  // the payroll file: the Dominio codes, the layout's keys, the file after the loop
    bool umDia = false;         // its period is its first day
    bool extrato = false;       // the hours-bank statement and summary
    SaldoBanco saldoBanco = SaldoBanco::Nenhum;
    Totais totais = Totais::DaExecucao;
    const char* legendaPreparo = nullptr;  // the panel's legend before the loop
    const char* avisoSemPagina = nullptr;  // said instead of an empty output (%1: the period's first day)
};

// One group of the window and its top inside it, in twips.
struct GrupoTopo {
    const char* grupo = nullptr;  // control name: "Frame8", "chkColBH", "Label11"
    int topo = 0;
};

struct ModoConsole {
    char codigo;                  // gModo
    const char* menu;             // the main window's menu entry ("mnuCartaoPonto")
    const char* legenda;          // the window caption
    const char* corpo;            // the body's name (what a report run calls per employee)
    const char* opcaoAuditoria;   // gOpcao ("612")
    const char* acaoAuditoria;    // gAcao of the run-end record ("04"); "" for a generator
    ChaveAuditoria chave;
    int alturaCarga;              // window height as loaded, twips
    int altura;                   // height after the first activation
    int topoBotoes;               // top of cmdConfirma and cmdCancela
    std::array<GrupoTopo, 6> grupos;  // shown groups, top to bottom; the rest are hidden
    std::uint32_t dados;          // Dados flags
    Corpo tipoCorpo;
    bool relatorio;               // the output set-up and the output stage (a report mode)
    Fim fim;
    bool faixaCodigos;            // the code range restricts the employees
    bool faixaCodigosBancoHoras;  // the code range restricts the hours-bank entries
    FiltroEstrutura estrutura;
    Ordem ordem;
    Corte corte;
    ExecucaoModo execucao = {};

    bool temDados(Dados d) const { return (dados & d) != 0; }
    QChar modo() const { return QLatin1Char(codigo); }
    // The row of a mode code; nullptr for a code the console does not have.
    static const ModoConsole* porCodigo(QChar codigo);
    static const ModoConsole* porCodigo(const QString& codigo);
};

// The fifteen modes, in the order of the mode table.
const std::array<ModoConsole, 15>& Modos();

inline constexpr int kLarguraJanela = 5520;   // every mode
inline constexpr char kRotinaAuditoria[] = "08";

} // namespace console

// ---- The body interface -------------------------------------------------------------------

// A mode's body: called once per selected employee, with the context's current employee set
// (ContextoConsole::empregadoAtual) and every member the loop fills; it adds to the
// accumulators and totals and writes its lines to the context's output.
class CorpoConsole {
public:
    virtual ~CorpoConsole() = default;
    virtual void Executa(ContextoConsole& ctx) = 0;
    // The day-row columns the body reads for the run's mode, itself and through what it
    // calls, whatever the options: the console selects only these, and a row read leaves the
    // others as a fresh row holds them. Every column unless the body names its own.
    virtual apontamento::Colunas ColunasLidas(const ContextoConsole& ctx) const;
    // The daily listing's totals of the structure group in hand: at each group break (the
    // body's own call) and once after the loop for the last group (the console's call).
    virtual void ImprimeTotaisListagem(ContextoConsole& ctx) { (void)ctx; }
};

// What a whole-run generator did. Refused: a check or the run's data stopped it before
// anything was written; failed: its file or the database could not be written. Its message
// is told in both cases. Converts to true only when the file was generated.
struct GeracaoConsole {
    enum Tipo { Gerada, Recusada, Falhou } tipo = Gerada;
    GeracaoConsole(Tipo t = Gerada) : tipo(t) {}
    explicit operator bool() const { return tipo == Gerada; }
};

// A whole-run generator ("C", "D"): selects and visits the employees itself, writes its file
// (sets mArquivoGerado) and hands back its audit record in the context.
class GeradorConsole {
public:
    virtual ~GeradorConsole() = default;
    virtual GeracaoConsole Gera(ContextoConsole& ctx) = 0;
};

// The monthly movement's posting and payroll export, which modes "3" and "7" call.
class MovimentoFolha {
public:
    virtual ~MovimentoFolha() = default;
    // Posts mReferencia as the reference of event mCodigoEvento for the current employee
    // into the company's movement rows held in the context (added or changed in memory).
    virtual void GravaMovimentoMensal(ContextoConsole& ctx) = 0;
    // Writes the record of one movement row in the layout of lstLayOutFolha ("1) SoftBras"
    // to "4) Contimatic 2"; the "5) Dominio" records are the console's own) into the open
    // payroll file; false to stop the file.
    virtual bool ExportaMovimentoFolha(ContextoConsole& ctx, text::ArquivoRegistros& arquivo,
                                       const MovimentoMensalConsole& linha) = 0;
};

// Installs (replaces; nullptr removes) the body of a mode. A mode offers its menu entry only
// while what it needs is installed.
void InstalaCorpo(QChar modo, std::shared_ptr<CorpoConsole> corpo);
void InstalaGerador(QChar modo, std::shared_ptr<GeradorConsole> gerador);
void InstalaMovimentoFolha(std::shared_ptr<MovimentoFolha> movimento);
std::shared_ptr<CorpoConsole> CorpoInstalado(QChar modo);
std::shared_ptr<GeradorConsole> GeradorInstalado(QChar modo);
std::shared_ptr<MovimentoFolha> MovimentoFolhaInstalado();
// Forgets every installed body (tests).
void LimpaCorposConsole();

// Whether the console offers the mode now: a per-employee mode with its body, a generator
// mode with its generator, the days-worked mode with the movement posting; mode "3" needs
// both its body and the posting.
bool ModoDisponivel(QChar modo);
