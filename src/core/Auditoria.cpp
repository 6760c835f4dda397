#include "Auditoria.h"
#include "CatalogoJanelas.h"
#include "Globals.h"
#include "platform/text/Datas.h"
#include "Relogio.h"
#include <cstdio>
#include <exception>

namespace {

template <typename F>
void ignoraFalha(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

std::function<void(const QString&)> gAvisoAuditoria;

// A row that could not be written fails no action, but is not lost without a trace: one
// line on standard error with its codes, its key and the reason (no password or connection
// text is part of either), and the operator is told.
void AvisaLinhaPerdida(const char* motivo) {
    const QString linha =
        QStringLiteral("Tavrino: registro de auditoria não gravado (Rotina %1, Opcao %2, "
                       "Acao %3, Chave %4): %5\n")
            .arg(gRotina, gOpcao, gAcao, gChave.left(30), QString::fromUtf8(motivo));
    std::fputs(linha.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    if (gAvisoAuditoria)
        gAvisoAuditoria(QStringLiteral("O registro de auditoria desta operação não foi gravado:\n\n")
                        + QString::fromUtf8(motivo));
}

void AvisaLinhaPerdida(std::exception_ptr falha) {
    try {
        std::rethrow_exception(falha);
    } catch (const std::exception& e) {
        AvisaLinhaPerdida(e.what());
    } catch (...) {
        AvisaLinhaPerdida("erro desconhecido");
    }
}

} // namespace

void GravaLog() {
    // The row is only started when the selection takes it; then each field is set on its
    // own, and a field that fails is left as it is.
    try {
        gRsLog.addNew();
    } catch (...) {
        AvisaLinhaPerdida(std::current_exception());
        return;
    }
    const QDateTime momento = Agora();
    ignoraFalha([] { gRsLog.setValue(QStringLiteral("Usuario"), gUsuario); });
    ignoraFalha([&] {
        gRsLog.setValue(QStringLiteral("Data"), text::ymd(momento.date()));
    });
    ignoraFalha([&] {
        gRsLog.setValue(QStringLiteral("Hora"), momento.time().toString(QStringLiteral("hhmmss")));
    });
    ignoraFalha([] { gRsLog.setValue(QStringLiteral("Chave"), gChave.left(30)); });
    ignoraFalha([] { gRsLog.setValue(QStringLiteral("Rotina"), gRotina); });
    ignoraFalha([] { gRsLog.setValue(QStringLiteral("Opcao"), gOpcao); });
    ignoraFalha([] { gRsLog.setValue(QStringLiteral("Acao"), gAcao); });
    try {
        gRsLog.update();
    } catch (...) {
        AvisaLinhaPerdida(std::current_exception());
        // A refused row must not stay pending: the next append starts a row of its own.
        ignoraFalha([] { gRsLog.cancelUpdate(); });
    }
}

void DefineAvisoAuditoria(std::function<void(const QString&)> aviso) {
    gAvisoAuditoria = std::move(aviso);
}

void RegistraLog(const QString& acao, const QString& chave) {
    gAcao = acao;
    gChave = chave;
    GravaLog();
}

std::optional<CodigosAuditoria> CodigosDaJanela(const QString& janela, const QString& modo) {
    const EntradaCatalogo* e = EntradaJanela(janela, modo);
    if (!e || !e->rotina)
        return std::nullopt;
    return CodigosAuditoria{QString::fromLatin1(e->rotina), QString::fromLatin1(e->opcao)};
}

bool AtribuiCodigosAuditoria(const QString& janela, const QString& modo) {
    const auto c = CodigosDaJanela(janela, modo);
    if (!c)
        return false;
    gRotina = c->rotina;
    gOpcao = c->opcao;
    return true;
}

QString ChaveLog(std::initializer_list<ParteChave> partes) {
    QString r;
    bool primeira = true;
    for (const ParteChave& p : partes) {
        if (!primeira)
            r += QLatin1Char('-');
        r += p.texto();
        primeira = false;
    }
    return r;
}

