#pragma once
// The monthly payroll movement of the report console: mode "3" sums each selected employee's
// month of day rows (held in memory by the console) into payroll event quantities and posts
// them into the company's movement rows, also held in memory; mode "7" posts its day counts
// through the same posting; the file step asks for each row's record. The console writes the
// rows, the band columns and the file in its one transaction, so a refusal here (thrown as
// RecusaMovimento) leaves the database and the file as they were.
//
//   folha::InstalaMovimentoMensal();   // at start-up: the body of "3" and the posting
#include "platform/db/DbError.h"
#include "reports/ContextoConsole.h"
#include "reports/ModosConsole.h"
#include <QSet>

namespace folha {

// A run the movement cannot make correctly: stopped before anything is written, the message
// shown to the operator as the console shows a database's.
class RecusaMovimento : public db::DbError {
public:
    explicit RecusaMovimento(const QString& mensagem) : db::DbError(0, mensagem) {}
};

// h.mm in hundredths of a number of minutes (90 -> 130) and back (130 -> 90).
std::int64_t HorasMinutos(std::int64_t minutos);
std::int64_t MinutosDeHoras(std::int64_t hmm);

class MovimentoMensal : public CorpoConsole, public MovimentoFolha {
public:
    void Executa(ContextoConsole& ctx) override { GeraMovimentoMensal(ctx); }
    apontamento::Colunas ColunasLidas(const ContextoConsole& ctx) const override;
    // One employee (the context's current one): sums, classifies and posts.
    void GeraMovimentoMensal(ContextoConsole& ctx);
    // mReferencia of event mCodigoEvento for the current employee, added to or changing the
    // company's movement rows in memory (kept in employee, event order).
    void GravaMovimentoMensal(ContextoConsole& ctx) override;
    // Its record into the open file; a row the layout cannot hold stops the run (thrown).
    bool ExportaMovimentoFolha(ContextoConsole& ctx, text::ArquivoRegistros& arquivo,
                               const MovimentoMensalConsole& linha) override;

private:
    void inicioExecucao(ContextoConsole& ctx);
    void posta(ContextoConsole& ctx, int evento, std::int64_t referencia, bool emDias);

    bool m_emDias = false;               // what the posting in hand counts
    QSet<std::int64_t> m_linhasEmDias;   // (key, event) rows of this run that count days
};

// Installs one MovimentoMensal as the body of mode "3" and the movement posting.
void InstalaMovimentoMensal();

} // namespace folha
