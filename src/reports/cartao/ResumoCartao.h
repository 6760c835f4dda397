#pragma once
// The time card's two short report types: "Só Totais" (one summary line per employee, with
// the structure group's totals block at each change of structure) and "Etiqueta" (a label
// of six lines per employee, paired two to a row for the sheet models, or written at once for
// the roll). Both close the employee the same way: report totals, group step, the monthly
// compensation when the rule asks for it, then h.mm.
#include "EscritaCartao.h"
#include "core/Horas.h"
#include "reports/ContextoConsole.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

namespace cartao {

struct OpcoesResumo {
    bool etiqueta = false;         // optRelEtiqueta, else "Só Totais"
    bool ordemEstrutura = false;   // optOrdemEstrutura
    QDate inicio, fim;
    QDate hoje;                    // the header's date (the clock seam)
    QString modeloEtiqueta;        // lstModeloEtiqueta
};

// Whether a label model is one of the sheet models (labels paired into rows).
bool ModeloEmFolha(const QString& modelo);

// The employee's figures after the closing of the short types, in h.mm.
struct FigurasEmpregado {
    Horas extras, adicNoturno, faltas, atrasos, dsr, baseTrabalho, baseDSR;
    std::int64_t diasTrabalhados = 0;
};

// The summary's page header (page ctx.mPagina).
QStringList CabecalhoResumoCartao(const ContextoConsole& ctx, const OpcoesResumo& o);
// The employee's summary line and its further overtime lines.
QStringList LinhasResumoEmpregado(const ContextoConsole& ctx, const EmpregadoConsole& e,
                                  const FigurasEmpregado& f, const QStringList& linhasHE);
// A structure group's totals block (or, `geral`, the report's), without its blank last line,
// from the context's group (report) totals.
QStringList BlocoTotaisResumo(const ContextoConsole& ctx, bool geral);
// The six label lines of the employee.
std::array<QString, 6> LinhasEtiqueta(const ContextoConsole& ctx, const FigurasEmpregado& f);

// Adds an event's minutes to a table of codes: same code adds, a new code is appended.
void SomaEventoTabela(QStringList& eventos, QVector<std::int64_t>& minutos, const QString& codigo,
                      std::int64_t m);

// The end of a short card (ImprimeTotaisCartao) for the current employee.
class ResumoCartao {
public:
    ResumoCartao(EscritaCartao& w, const OpcoesResumo& o) : m_w(w), m_o(o) {}
    void Executa(const EmpregadoConsole& e);

private:
    void pagina();
    void quebraGrupo();
    EscritaCartao& m_w;
    OpcoesResumo m_o;
};

} // namespace cartao
