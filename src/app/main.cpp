#include "platform/security/Senha.h"
#include "calculation/CalculoApontamento.h"
#include "import/ui/RegistraImportacao.h"
#include "maintenance/ui/RegistraManutencao.h"
#include "registers/RegistraCadastros.h"
#include "reports/acessos/CorposAcessos.h"
#include "reports/cartao/CorpoCartao.h"
#include "reports/legais/ArquivosFiscais.h"
#include "reports/listagens/CorposListagem.h"
#include "reports/folha/HorarioTrabalhado.h"
#include "reports/folha/MovimentoMensal.h"
#include "reports/ui/RegistraConsole.h"
#include "shell/FrmImpressora.h"
#include "shell/Inicio.h"
#include "platform/ui/TraducoesQt.h"
#include "tools/ui/RegistraFerramentas.h"
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// `tavrino --hash-password`: one line of standard input, without its line end, becomes the
// hash that the maintenance password setting MANUTSNH takes. Typed at a terminal, the line is
// not echoed. Runs before any window system is opened, so it needs no display.
int GeraHashSenha() {
    const bool terminal = isatty(STDIN_FILENO);
    termios antes{};
    if (terminal && tcgetattr(STDIN_FILENO, &antes) == 0) {
        termios semEco = antes;
        semEco.c_lflag &= ~tcflag_t(ECHO);
        std::fputs("Senha: ", stderr);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &semEco);
    }
    std::string linha;
    int c;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n')
        linha.push_back(char(c));
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
        std::fputs("\n", stderr);
    }
    if (!linha.empty() && linha.back() == '\r')
        linha.pop_back();  // the line end of CR LF
    const QString senha = QString::fromLocal8Bit(linha.data(), qsizetype(linha.size()));
    // The login never takes a blank password: its hash could never be used.
    if (senha.trimmed().isEmpty()) {
        std::fputs("Senha em branco: nenhum hash gerado.\n", stderr);
        return 1;
    }
    try {
        std::fputs((security::hash(senha) + QLatin1Char('\n')).toLatin1().constData(), stdout);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Não foi possível gerar o hash: %s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--hash-password") == 0)
        return GeraHashSenha();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrino"));
    // The file dialogs and the standard buttons in Portuguese, as the program's own texts.
    ui::CarregaTraducoesQt();
    // Windows that menu entries open; an entry whose window is not registered stays disabled.
    RegistraJanelasImpressao();
    RegistraCadastros();
    RegistraImportacao();
    RegistraConsole();
    // The legal files of modes "C" and "D"; the daily listings and the fiscal time sheet; the
    // access listings.
    legais::InstalaArquivosFiscais();
    listagens::InstalaCorposListagem();
    folha::InstalaMovimentoMensal();
    folha::InstalaHorarioTrabalhado();
    acessos::InstalaCorposAcessos();
    RegistraManutencao();
    RegistraFerramentas();
    // The time card's and the hours bank's report bodies.
    cartao::InstalaCorposCartao();
    // The import window's calculation modes and its calculation after an import.
    static calculo::CalculoApontamento calculo;
    InstalaCalculo(&calculo);
    if (!Main())
        return 0;
    // The program ends when the main window closes.
    return app.exec();
}
