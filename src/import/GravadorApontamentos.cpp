#include "GravadorApontamentos.h"
#include "GravaDia.h"
#include "core/Horas.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/DbError.h"
#include "platform/text/Datas.h"
#include <QStringList>
#include <optional>

namespace importacao {

namespace {

const QString kChave = QStringLiteral(" WHERE CodigoEmpresa = ? AND CodigoEmpregado = ? AND DataApontamento = ?");

QString marcadores(int n) {
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QStringLiteral("?");
    return l.join(QStringLiteral(", "));
}

// "c1 = ?, c2 = ?, ..."
QString atribuicoes(const QStringList& colunas, const QString& valor = QStringLiteral("?")) {
    QStringList l;
    for (const QString& c : colunas)
        l << c + QStringLiteral(" = ") + valor;
    return l.join(QStringLiteral(", "));
}

// The constant part of the full write: the results and bands at 0, FuncaoRelogio empty.
QString constantes() {
    return atribuicoes(ColunasZeradas(), QStringLiteral("0")) + QStringLiteral(", ")
           + atribuicoes(ColunasVazias(), QStringLiteral("''"));
}

// Binds the day's own columns in the order of ColunasDoDia from placeholder `i`; returns the next.
int bindDia(db::BulkStatement& s, int i, const DiaImportado& d) {
    s.bindText(i++, d.DiaSemana);
    s.bindText(i++, d.Feriado);
    s.bindText(i++, d.Folga);
    s.bindText(i++, d.Ferias);
    for (const QString& h : d.Horario)
        s.bindText(i++, h);
    for (const QString& a : d.Apont)
        s.bindText(i++, a);
    for (const QString& a : d.ApontOrig)
        s.bindText(i++, a);
    for (const QString& a : d.ApontRel)
        s.bindText(i++, a);
    for (int j : d.ApontJus)
        s.bindInt(i++, j);
    s.bindText(i++, d.Observacoes);
    return i;
}

int bindChave(db::BulkStatement& s, int i, const DiaImportado& d) {
    s.bindInt(i++, d.CodigoEmpresa);
    s.bindInt(i++, d.CodigoEmpregado);
    s.bindText(i++, text::DateText(d.DataApontamento));
    return i;
}

} // namespace

struct GravadorApontamentos::Impl {
    db::Connection& c;
    std::optional<db::BulkStatement> insere, completa, soHorario, soOriginais, insereAcesso;

    // `sql` builds the statement's text, only the first time: the writer runs once a row.
    template <typename Sql>
    db::BulkStatement& prepara(std::optional<db::BulkStatement>& s, Sql&& sql) {
        if (!s)
            s.emplace(c, sql());
        return *s;
    }

    void atualiza(db::BulkStatement& s, int i, const DiaImportado& d) {
        bindChave(s, i, d);
        if (s.run() == 0)
            throw db::ConcurrencyError(
                QStringLiteral("O apontamento do empregado %1 em %2 não existe mais no banco de dados.")
                    .arg(d.CodigoEmpregado)
                    .arg(text::dmy(d.DataApontamento)));
    }
};

GravadorApontamentos::GravadorApontamentos(db::Connection& c) : m(std::unique_ptr<Impl>(new Impl{c, {}, {}, {}, {}, {}})) {}
GravadorApontamentos::~GravadorApontamentos() = default;

void GravadorApontamentos::grava(const DiaImportado& d) {
    switch (d.gravacao) {
    case GravacaoDia::Nenhuma:
        return;
    case GravacaoDia::Nova: {
        db::BulkStatement& s = m->prepara(m->insere, [] {
            const QStringList dia = ColunasDoDia();
            const QStringList zeradas = ColunasZeradas();
            QStringList zeros, vazios;
            for (int i = 0; i < zeradas.size(); ++i)
                zeros << QStringLiteral("0");
            for (int i = 0; i < ColunasVazias().size(); ++i)
                vazios << QStringLiteral("''");
            return QStringLiteral("INSERT INTO dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, ")
                   + (dia + zeradas + ColunasVazias()).join(QStringLiteral(", "))
                   + QStringLiteral(") VALUES (") + marcadores(3 + int(dia.size())) + QStringLiteral(", ")
                   + (zeros + vazios).join(QStringLiteral(", ")) + QStringLiteral(")");
        });
        bindDia(s, bindChave(s, 0, d), d);
        s.run();
        return;
    }
    case GravacaoDia::Completa: {
        db::BulkStatement& s = m->prepara(m->completa, [] {
            return QStringLiteral("UPDATE dnvApontamentos SET ") + atribuicoes(ColunasDoDia())
                   + QStringLiteral(", ") + constantes() + kChave;
        });
        m->atualiza(s, bindDia(s, 0, d), d);
        return;
    }
    case GravacaoDia::SoHorario: {
        db::BulkStatement& s = m->prepara(m->soHorario, [] {
            return QStringLiteral("UPDATE dnvApontamentos SET ")
                   + atribuicoes(ColunasGravadas(GravacaoDia::SoHorario)) + kChave;
        });
        int i = 0;
        for (const QString& h : d.Horario)
            s.bindText(i++, h);
        m->atualiza(s, i, d);
        return;
    }
    case GravacaoDia::SoOriginais: {
        db::BulkStatement& s = m->prepara(m->soOriginais, [] {
            return QStringLiteral("UPDATE dnvApontamentos SET ")
                   + atribuicoes(ColunasGravadas(GravacaoDia::SoOriginais)) + kChave;
        });
        int i = 0;
        for (const QString& a : d.ApontOrig)
            s.bindText(i++, a);
        m->atualiza(s, i, d);
        return;
    }
    }
}

void GravadorApontamentos::grava(const ParAcesso& p) {
    db::BulkStatement& s = m->prepara(m->insereAcesso, [] {
        return QStringLiteral("INSERT INTO dnvControleAcessos (CodigoEmpresa, CodigoEmpregado, "
                              "DataAcesso, Sequencia, Entrada, Saida, Tempo, FuncaoRelogio) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    });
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
