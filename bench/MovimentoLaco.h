#pragma once
// The monthly movement's body in its bare loops (the "1) SoftBras" and "5) Dominio" layouts,
// on SQLite and on the server): an employee's month as the run works it, his band columns and
// postings handed back for the loop to write by its own statements.
#include "calculation/faixas/FaixasHorasExtras.h"
#include "core/Apontamento.h"
#include "core/EventosApontamento.h"
#include "reports/ContextoConsole.h"
#include "ComparaExecucao.h"
#include "platform/db/Connection.h"
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace movimentolaco {

// A posting of the run: the employee, the event, the reference in hundredths.
struct Postagem {
    int empregado, evento;
    std::int64_t referencia;
};

class Corpo {
public:
    // `tabelas` stay the caller's; the Dominio layout posts the absence and rest days at 0.
    Corpo(const TabelasEventos& tabelas, bool dominio);
    // The employee's sums over `mes`, the overtime bands of each day with overtime, each such
    // day handed to `altera` (its band columns to write) once the month is split, and his
    // postings in event order appended to `postagens`.
    void empregado(std::span<Apontamento> mes, const EmpregadoConsole& e,
                   const std::function<void(const Apontamento&)>& altera, std::vector<Postagem>& postagens);

private:
    const TabelasEventos& m_tabelas;
    const TabelaEventosApontamento& m_tabela;
    bool m_dominio;
    faixas::OpcoesFaixas m_opcoes;
    faixas::ResultadoFaixas m_r;
    std::vector<std::pair<int, std::int64_t>> m_postagens;
};

// One press of "&Confirma" in mode "3" over the month with the payroll layout `layout`, its
// file in the folder `pasta`; `ajusta` sets the layout's own options, and `tabelas`, when
// given, takes the event tables as the activation read them. Whether the run ended.
bool Roda(db::Connection& c, const QString& layout, const QString& pasta,
          const std::function<void(ContextoConsole&)>& ajusta = {}, TabelasEventos* tabelas = nullptr);

// The run's movement replaced whole on SQLite: the company's rows deleted by `apaga` with the
// run's values, `postagens` inserted by `insere`.
void GravaSqlite(compara::Laco& l, const compara::Instrucao& apaga, const std::string& insere,
                 const std::vector<Postagem>& postagens);

// What the movement's run and the loop's leave in the day rows and the movement, read back.
extern const char* const kFaixasGravadas;
extern const char* const kMovimentoGravado;

// The movement's statements from the program's traced run, with the values of each
// execution: the day rows, the band update, the company's movement deleted and the new rows
// inserted, and the layout's own write when it makes one (the Dominio codes); the one-off
// reads (the employees, the stored movement) as it made them; the event tables as its
// activation read them, for the loops' body.
struct Sql {
    compara::Instrucao dias, apaga, codigos, auditoria;
    std::string atualiza, insere, empregados;
    std::vector<traco::Execucao> avulsas;
    TabelasEventos tabelas;
    std::vector<std::string> proprias() const;
};

// The program's run (`roda`: its file in the folder given, the event tables into the pointer
// given) on a copy of `origem`, traced, and `sql` taken from it (`codigos`, when given, the
// start of the layout's own write); then the loop's run (`laco`: on the file given, its file
// at the path given) on a fresh copy, traced, and checked against it: the statements counted,
// the file byte for byte (`oque` names it), the band columns, the movement rows and
// `gravados` read back the same.
using RodaPrograma = std::function<bool(db::Connection&, const QString& pasta, TabelasEventos*)>;
using RodaLaco = std::function<std::unique_ptr<traco::Traco>(const QString& banco, const QString& arquivo)>;
void Confere(const QString& origem, Sql& sql, const RodaPrograma& roda, const RodaLaco& laco, const char* codigos,
             std::vector<const char*> gravados, const char* oque);

// The run's payroll file as the run writes it: `bytes` whole under a provisional name beside
// `arquivo`, on the disk with its folder before the commit; its path. Throws when it fails.
QString GravaProvisorio(const QString& arquivo, const QByteArray& bytes);
// Once committed: the provisional file flushed, renamed over `arquivo`, the folder flushed.
void Coloca(const QString& provisorio, const QString& arquivo);

// A loop's close as the run's: the company's movement replaced by `postagens` (GravaSqlite),
// the file's `bytes` written under a provisional name (GravaProvisorio), the commit, the file
// put in place (Coloca), the audit row; the loop's trace.
std::unique_ptr<traco::Traco> Conclui(compara::Laco& l, const Sql& sql, const std::vector<Postagem>& postagens,
                                      const QString& arquivo, const QByteArray& bytes);

// The "1) SoftBras" file's records of the postings, in their order.
QByteArray RegistrosSoftBras(const std::vector<Postagem>& postagens);

// A posting as COPY's line of the movement's write on the server (its columns as the run
// writes them: the company, the employee, the event, the reference, the value 0, not changed).
void LinhaMovimento(std::string& linhas, const Postagem& p);

} // namespace movimentolaco
