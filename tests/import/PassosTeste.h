#pragma once
// A small run in memory for the per-day import steps: schedules typed as the register
// stores them, an employee, staged punches with their gaps, and a context.
#include "import/ContextoImportacao.h"
#include "import/TabelaAuxiliar.h"
#include "import/TabelasImportacao.h"
#include "core/HorarioTrabalho.h"
#include "support/ExecucaoRoteiro.h"
#include <QStringList>

namespace passos {

using namespace importacao;

// A weekday text from its four times, each "HH:MM" or "" for the register's empty time.
inline QString Semana(const char* a, const char* b = "", const char* c = "", const char* d = "") {
    QString r;
    for (const char* t : {a, b, c, d})
        r += *t ? QString::fromLatin1(t) : kHorarioVazio;
    return r;
}

// The register's empty weekday: "  :  " four times.
inline QString SemanaVazia() { return Semana(""); }

// A schedule whose Monday to Friday read `uteis`, Saturday `sabado`, Sunday `domingo`.
inline HorarioTrabalho Horario(int codigo, const QString& uteis, const QString& sabado = SemanaVazia(),
                               const QString& domingo = SemanaVazia()) {
    HorarioTrabalho h;
    h.codigo = codigo;
    for (int i = 0; i < 5; ++i) h.dias[static_cast<size_t>(i)] = DiaDoTexto(uteis);
    h.dias[5] = DiaDoTexto(sabado);
    h.dias[6] = DiaDoTexto(domingo);
    return h;
}

inline void Adiciona(TabelasImportacao& t, const HorarioTrabalho& h) { t.horarios.insert(h.codigo, h); }

inline EmpregadoExecucao Empregado(int codigo, int horario = 0) {
    EmpregadoExecucao e;
    e.CodigoEmpresa = 1;
    e.CodigoEmpregado = codigo;
    e.Nome = QStringLiteral("FULANO");
    e.HorarioTrabalho = horario;
    return e;
}

// One staged punch: badge, "yyyyMMdd", "HH.MM", direction and clock.
struct Batida {
    qint32 cracha;
    const char* data;
    const char* hora;
    const char* sentido = "";
    const char* relogio = "1";
};

inline TabelaAuxiliar Auxiliar(const QVector<Batida>& batidas) {
    QVector<MarcacaoLida> m;
    qint64 chave = 0;
    for (const Batida& b : batidas) {
        MarcacaoLida l;
        l.Cracha = b.cracha;
        l.Data = QString::fromLatin1(b.data);
        l.Hora = QString::fromLatin1(b.hora);
        l.Sentido = QString::fromLatin1(b.sentido);
        l.Relogio = QString::fromLatin1(b.relogio);
        l.Chave = ++chave;
        m << l;
    }
    TabelaAuxiliar t;
    t.carrega(m);
    return t;
}

inline ContextoImportacao Contexto(const char* modo = "1") {
    ContextoImportacao ctx;
    ctx.opcoes.modo = QString::fromLatin1(modo);
    ctx.opcoes.empresa = 1;
    ctx.opcoes.importaSemHorario = true;
    return ctx;
}

// The slots in use, up to the first blank.
inline QStringList Preenchidas(const std::array<QString, 24>& lugares) {
    QStringList r;
    for (const QString& s : lugares) {
        if (s.isEmpty()) break;
        r << s;
    }
    return r;
}

inline QStringList Lista(std::initializer_list<const char*> l) {
    QStringList r;
    for (const char* s : l) r << QString::fromLatin1(s);
    return r;
}

inline std::array<QString, 4> Tempos(const char* a, const char* b, const char* c, const char* d) {
    return {QString::fromLatin1(a), QString::fromLatin1(b), QString::fromLatin1(c), QString::fromLatin1(d)};
}

} // namespace passos
