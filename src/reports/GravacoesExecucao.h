#pragma once
// What a console run writes in its transaction: the movement rows it replaces and its own
// (mode "3" whole or narrowed, mode "7" one event), the label table, and the payroll file
// under a provisional name that takes its own once the rows are committed.
#include "ArquivoProvisorio.h"
#include "ContextoConsole.h"
#include "SelecaoEmpregados.h"
#include "reports/folha/RegistrosFolha.h"
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace console {

// The movement rows a run replaces. Mode "3" over the whole company replaces the company's
// movement; narrowed, the rows of its employees' keys in the layout's form (the register
// number under the Contimatic layouts, the code otherwise). Mode "7" its event's rows of its
// employees' codes.
struct SubstituicaoMovimento {
    bool empresaToda = false;
    QSet<int> chaves;
    int evento = 0;  // 0: every event
    bool contem(const MovimentoMensalConsole& mv) const {
        return empresaToda || (chaves.contains(mv.CodigoEmpregado) && (evento == 0 || mv.CodigoEvento == evento));
    }
};

SubstituicaoMovimento SubstituicaoDaExecucao(const ContextoConsole& ctx, bool restrita);

// What a narrowed mode "3" run tells after its file: whose movement it replaced.
QString AvisoSubstituicao(const ContextoConsole& ctx, bool restrita);

// A narrowed run under a Contimatic layout: its keys must be no other employee's, or the rows
// it replaces would be theirs too. The refusal's text; empty when there is none.
QString ConflitosDeChave(db::Connection& c, const ContextoConsole& ctx, const ParametrosConsole& p);

// The replaced rows go (they were left out when the movement was loaded) and the run's own
// are written; the other rows the run changed are updated.
void GravaMovimento(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p,
                    const SubstituicaoMovimento& s);

// Whether a label model prints two labels a row (the label table's two sides).
bool ModeloDuasColunas(const QString& modelo);
// The run's labels into the label table, replacing what it held.
void GravaEtiquetas(db::Connection& c, ContextoConsole& ctx);
// Takes the label table for the run, refusing when another workstation holds it.
bool TravaEtiquetas(db::Connection& c);

// The payroll file of mode "3" from the run's employees' movement rows: the Dominio records,
// or the records the movement's builder writes, under the temporary name of `pendente`,
// which takes the file's name once the run's rows are committed. The Dominio codes are stored
// with the run. The success is told after the commit (`sucesso`); a refusal at once.
bool ArquivoFolha(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p, MovimentoFolha& movimento,
                  const SubstituicaoMovimento& substituicao, std::vector<relatorios::FaltaDSRDia> faltas,
                  const QString& aviso, QString* sucesso, std::optional<relatorios::ArquivoProvisorio>& pendente);

// The message of a label run refused because another workstation is putting out labels.
inline constexpr char kEtiquetasEmUso[] =
    "Outra estação está emitindo etiquetas de cartão de ponto. Aguarde o término e tente novamente.";

} // namespace console
