#include "Auditoria.h"
#include "Globals.h"
#include "Relogio.h"
#include <cstdio>
#include <exception>

namespace {


struct Janela {
    const char* nome;
    const char* rotina;
    const char* opcao;
};

// Windows with one function.
constexpr Janela kJanelas[] = {
    {"FrmLoginPonto", "00", "000"},
    {"FrmCargos", "01", "002"},
    {"FrmEventosFiscal", "01", "003"},
    {"FrmHorarios", "01", "006"},
    {"FrmFeriadosNacionais", "01", "010"},
    {"FrmCausaRescisao", "01", "015"},
    {"FrmSituacaoRAIS", "01", "026"},
    {"FrmEstados", "01", "029"},
    {"FrmEmpresasApontamento", "01", "031"},
    {"FrmTransferenciaApontamento", "01", "032"},
    {"FrmFeriadosRegionais", "01", "033"},
    {"FrmEstruturaOrganizacional", "01", "034"},
    {"FrmEmpregadosApontamento", "01", "036"},
    {"FrmAfastamentos", "01", "041"},
    {"FrmUsuariosApontamento", "01", "072"},
    {"FrmLayOutRelogio", "08", "600"},
    {"FrmRegrasApontamento", "08", "601"},
    {"FrmEventosApontamento", "08", "602"},
    {"FrmJustificativas", "08", "603"},
    {"FrmEscalaFolga", "08", "604"},
    {"FrmHorariosTrabalhados", "08", "606"},
    {"FrmJustificarApontamento", "08", "608"},
    {"FrmRelogiosPonto", "08", "619"},
    {"FrmBancoHorasLancamentos", "08", "623"},
    {"FrmRelAbsenteismo", "08", "629"},
    {"FrmImpressora", "11", "754"},
    {"FrmComandosSQL", "11", "764"},
};

struct ModoJanela {
    const char* nome;
    const char* modo;
    const char* opcao;
};

// The multi-mode windows, all of routine "08".
constexpr ModoJanela kModos[] = {
    {"FrmImportarArquivoRelogio", "1", "605"},  // punch import
    {"FrmImportarArquivoRelogio", "2", "607"},  // calculation
    {"FrmImportarArquivoRelogio", "3", "620"},  // access-control import
    {"FrmImportarArquivoRelogio", "4", "631"},  // calculation of the original figures
    {"FrmImportarArquivoRelogio", "5", "632"},  // re-import of the original punches
    {"FrmJustificarColetiva", "1", "609"},      // collective excuses
    {"FrmJustificarColetiva", "2", "610"},      // piece-work import
    {"FrmJustificarColetiva", "3", "629"},      // clearing of time records
    {"FrmCartaoPonto", "1", "612"},             // time card
    {"FrmCartaoPonto", "G", "632"},             // original time card
    {"FrmCartaoPonto", "2", "611"},             // time-record listing
    {"FrmCartaoPonto", "3", "613"},             // monthly movement
    {"FrmCartaoPonto", "4", "614"},             // inconsistencies
    {"FrmCartaoPonto", "5", "615"},             // generated schedules
    {"FrmCartaoPonto", "6", "616"},             // absence questionnaire
    {"FrmCartaoPonto", "7", "617"},             // days worked
    {"FrmCartaoPonto", "8", "618"},             // treated hours
    {"FrmCartaoPonto", "9", "621"},             // access listing
    {"FrmCartaoPonto", "0", "622"},             // access compared with time records
    {"FrmCartaoPonto", "B", "624"},             // hours-bank reports
    {"FrmCartaoPonto", "C", "625"},             // AFDT file
    {"FrmCartaoPonto", "D", "626"},             // ACJEF file
    {"FrmCartaoPonto", "E", "627"},             // fiscal time sheet
};

template <typename F>
void ignoraFalha(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

// A row that could not be written fails no action, but is not lost without a trace: one
// line on standard error with its codes, its key and the reason (no password or connection
// text is part of either).
void AvisaLinhaPerdida(const char* motivo) {
    const QString linha =
        QStringLiteral("Tavrino: registro de auditoria não gravado (Rotina %1, Opcao %2, "
                       "Acao %3, Chave %4): %5\n")
            .arg(gRotina, gOpcao, gAcao, gChave.left(30), QString::fromUtf8(motivo));
    std::fputs(linha.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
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
        gRsLog.setValue(QStringLiteral("Data"), momento.date().toString(QStringLiteral("yyyyMMdd")));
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

void RegistraLog(const QString& acao, const QString& chave) {
    gAcao = acao;
    gChave = chave;
    GravaLog();
}

std::optional<CodigosAuditoria> CodigosDaJanela(const QString& janela, const QString& modo) {
    for (const Janela& j : kJanelas)
        if (janela == QLatin1String(j.nome))
            return CodigosAuditoria{QString::fromLatin1(j.rotina), QString::fromLatin1(j.opcao)};
    for (const ModoJanela& m : kModos)
        if (janela == QLatin1String(m.nome) && modo == QLatin1String(m.modo))
            return CodigosAuditoria{QStringLiteral("08"), QString::fromLatin1(m.opcao)};
    return std::nullopt;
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

