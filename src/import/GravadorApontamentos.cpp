/*
 * Writes day rows and access pairs through writers that are built on first use and then reused. A
 * day goes to one of four Gravador slots chosen by its gravacao; a pair goes by COPY where the
 * connection offers it and by a prepared INSERT otherwise. All of them work on the one connection
 * held by reference in Impl, so it must outlive this object.
 */
#include "GravadorApontamentos.h"
#include "GravaDia.h"
#include "platform/text/Datas.h"
#include "core/Apontamento.h"
#include "core/Horas.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/CopiaPostgres.h"
#include <optional>

namespace importacao {

using apontamento::ColunasPorNome;
using apontamento::Gravador;

struct GravadorApontamentos::Impl {
    db::Connection& c;
    std::optional<Gravador> insere, completa, soHorario, soOriginais;
    std::optional<db::BulkStatement> insereAcesso;
    // PostgreSQL: the pairs go by COPY.
    std::shared_ptr<db::CopiaRetida> copiaAcessos;
    db::LinhasCopia linhaAcesso;

    // Prepared the first time a kind of write is needed, kept for the run. The full write
    // binds the day's own columns and sets the results, the bands and FuncaoRelogio empty.
    Gravador& prepara(std::optional<Gravador>& g, GravacaoDia kind) {
        // A filled slot is returned whatever kind says, so a slot must be asked for with the same
        // kind each time, as grava does.
        if (!g) {
            // Nova and Completa bind the same columns and set the same constants; just the mode
            // differs. The partial kinds pass their own short list and no constants, so the stored
            // results are left alone.
            if (kind == GravacaoDia::Nova || kind == GravacaoDia::Completa)
                g.emplace(c, ColunasPorNome(ColunasDoDia()),
                          kind == GravacaoDia::Nova ? Gravador::Modo::Insere : Gravador::Modo::Atualiza,
                          ColunasPorNome(ColunasZeradas() + ColunasVazias()));
            else
                g.emplace(c, ColunasPorNome(ColunasGravadas(kind)));
        }
        return *g;
    }
};

// Takes the same lists and mode as prepara does for Nova; change both together, or this text stops
// describing the insert that is run.
QString SqlDiaNovo() {
    return Gravador::Sql(ColunasPorNome(ColunasDoDia()), Gravador::Modo::Insere,
                         ColunasPorNome(ColunasZeradas() + ColunasVazias()));
}

// Impl is an aggregate, so the braces follow its field order: the connection, the four day slots,
// the pair INSERT, the COPY and its line buffer. A field added or moved there must be matched
// here.
GravadorApontamentos::GravadorApontamentos(db::Connection& c) : m(std::unique_ptr<Impl>(new Impl{c, {}, {}, {}, {}, {}, {}, {}})) {}
// Defined here because unique_ptr needs the complete Impl to destroy it, and the header just
// declares it.
GravadorApontamentos::~GravadorApontamentos() = default;

void GravadorApontamentos::grava(const DiaImportado& d) {
    switch (d.gravacao) {
    case GravacaoDia::Nenhuma: return;
    case GravacaoDia::Nova: m->prepara(m->insere, d.gravacao).grava(d); return;
    case GravacaoDia::Completa: m->prepara(m->completa, d.gravacao).grava(d); return;
    case GravacaoDia::SoHorario: m->prepara(m->soHorario, d.gravacao).grava(d); return;
    case GravacaoDia::SoOriginais: m->prepara(m->soOriginais, d.gravacao).grava(d); return;
    }
}

void GravadorApontamentos::grava(const ParAcesso& p) {
    // An open COPY is tested first, so later pairs stay on it without asking the connection again.
    if (m->copiaAcessos || db::CopiaDisponivel(m->c)) {
        if (!m->copiaAcessos)
            m->copiaAcessos = db::CopiaRetida::cria(
                m->c, QStringLiteral("dnvControleAcessos"),
                {QStringLiteral("CodigoEmpresa"), QStringLiteral("CodigoEmpregado"), QStringLiteral("DataAcesso"),
                 QStringLiteral("Sequencia")},
                {QStringLiteral("Entrada"), QStringLiteral("Saida"), QStringLiteral("Tempo"), QStringLiteral("FuncaoRelogio")},
                db::CopiaRetida::Modo::Insere);
        db::LinhasCopia& l = m->linhaAcesso;
        // The values carry no names: they must follow the two column lists given to cria, the
        // first list and then the second.
        l.inteiro(p.CodigoEmpresa);
        l.inteiro(p.CodigoEmpregado);
        l.texto(text::DateText(p.DataAcesso));
        l.texto(p.Sequencia);
        l.texto(p.Entrada);
        l.texto(p.Saida);
        // Tempo is h.mm, not decimal hours: 90 minutes are 1.30, passed as 130 hundredths rather
        // than 150.
        l.centesimos(Horas::deMinutos(p.TempoMinutos).centavos());
        l.texto(p.FuncaoRelogio);
        l.fimLinha();
        m->copiaAcessos->acrescenta(l);
        return;
    }
    if (!m->insereAcesso)
        m->insereAcesso.emplace(m->c, QStringLiteral("INSERT INTO dnvControleAcessos (CodigoEmpresa, CodigoEmpregado, "
                                                     "DataAcesso, Sequencia, Entrada, Saida, Tempo, FuncaoRelogio) "
                                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    db::BulkStatement& s = *m->insereAcesso;
    // Indexes count from 0 in the order of the INSERT's column list, which is also the order of
    // the COPY line; a column added to one path is needed in the other.
    s.bindInt(0, p.CodigoEmpresa);
    s.bindInt(1, p.CodigoEmpregado);
    s.bindText(2, text::DateText(p.DataAcesso));
    s.bindText(3, p.Sequencia);
    s.bindText(4, p.Entrada);
    s.bindText(5, p.Saida);
    s.bindCents(6, Horas::deMinutos(p.TempoMinutos).centavos());
    s.bindText(7, p.FuncaoRelogio);
    s.run();
}

} // namespace importacao
