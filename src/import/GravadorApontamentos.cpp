#include "GravadorApontamentos.h"
#include "GravaDia.h"
#include "platform/text/Datas.h"
#include "core/Apontamento.h"
#include "core/Horas.h"
#include "platform/db/BulkStatement.h"
#include <optional>

namespace importacao {

using apontamento::ColunasPorNome;
using apontamento::Gravador;

struct GravadorApontamentos::Impl {
    db::Connection& c;
    std::optional<Gravador> insere, completa, soHorario, soOriginais;
    std::optional<db::BulkStatement> insereAcesso;

    // Prepared the first time a kind of write is needed, kept for the run. The full write
    // binds the day's own columns and sets the results, the bands and FuncaoRelogio empty.
    Gravador& prepara(std::optional<Gravador>& g, GravacaoDia kind) {
        if (!g) {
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

QString SqlDiaNovo() {
    return Gravador::Sql(ColunasPorNome(ColunasDoDia()), Gravador::Modo::Insere,
                         ColunasPorNome(ColunasZeradas() + ColunasVazias()));
}

GravadorApontamentos::GravadorApontamentos(db::Connection& c) : m(std::unique_ptr<Impl>(new Impl{c, {}, {}, {}, {}, {}})) {}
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
    if (!m->insereAcesso)
        m->insereAcesso.emplace(m->c, QStringLiteral("INSERT INTO dnvControleAcessos (CodigoEmpresa, CodigoEmpregado, "
                                                     "DataAcesso, Sequencia, Entrada, Saida, Tempo, FuncaoRelogio) "
                                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    db::BulkStatement& s = *m->insereAcesso;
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
