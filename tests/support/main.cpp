// The test programs' main(). The widget-free libraries' tests run under a QCoreApplication,
// so that nothing of theirs can lean on a widget; the window tests (TAVRINO_TESTE_JANELAS)
// under a QApplication on the offscreen platform, with the printer choice reset together
// with the shared variables.
#ifdef TAVRINO_TESTE_JANELAS
#include "shell/Startup.h"
#include "support/BancoDoPrograma.h"
#include <QApplication>
using Aplicacao = QApplication;
#else
#include <QCoreApplication>
using Aplicacao = QCoreApplication;
#endif
#include <gtest/gtest.h>

#ifdef __SANITIZE_ADDRESS__
// Under the sanitizers a leak fails the test that made it, and so does a report of undefined
// behaviour (built not to recover), with the stack that led to it.
extern "C" const char* __asan_default_options() { return "detect_leaks=1"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
#endif

int main(int argc, char** argv) {
#ifdef TAVRINO_TESTE_JANELAS
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    testdb::DefineReinicio(&ReiniciaEstado);
#endif
    Aplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
