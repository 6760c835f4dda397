#pragma once
// A small console fixture and stand-in bodies for the console's tests: one company with a
// two-level structure definition (codes of 2 + 2), seven employees across five nodes, and
// bodies that record whom they were handed.
#include "core/Globals.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/text/RegistroFixo.h"
#include "reports/ContextoConsole.h"
#include "reports/ExecucaoConsole.h"
#include "reports/folha/HorarioTrabalhado.h"
#include <QStringList>
#include <functional>

namespace consoleteste {

// Employees: 10 ANA 0101; 20 BRUNO 0102 dismissed 31/01/2024; 30 CARLA 01; 40 DAVI 02 exempt;
// 50 AMANDA 9'9 (a quote in its code); 60 FABIO 02 marked "N"; 70 ALICE 02 dismissed 30/01/2024.
// Every employee but 40 has an unset DispensaPonto or "N".
inline void CriaEmpresa(db::Connection& c) {
    c.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, EOTam1, EOTam2, EODescricao1, EODescricao2, "
           "ApontamentoInicio, ApontamentoFim, EventoApontamento, RegraApontamento) "
           "values (1, 'EMPRESA TESTE', 2, 2, 'DIRETORIA', 'SETOR', '20240101', '20240131', 0, 0)");
    for (const char* e : {"'01', 'VENDAS'", "'0101', 'LOJA'", "'0102', 'ATACADO'", "'02', 'FABRICA'",
                          "'9''9', 'ASPAS'"})
        c.exec(QStringLiteral("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, "
                              "Nome) values (1, %1)")
                   .arg(QString::fromLatin1(e)));
    struct E {
        int codigo;
        const char* nome;
        const char* estrutura;
        const char* rescisao;  // nullptr: unset
        const char* dispensa;  // nullptr: NULL
    };
    const E empregados[] = {{10, "ANA", "0101", nullptr, nullptr},  {20, "BRUNO", "0102", "20240131", "N"},
                            {30, "CARLA", "01", "", nullptr},       {40, "DAVI", "02", nullptr, "S"},
                            {50, "AMANDA", "9'9", nullptr, nullptr}, {60, "FABIO", "02", nullptr, "N"},
                            {70, "ALICE", "02", "20240130", nullptr}};
    for (const E& e : empregados)
        c.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, Funcao, "
               "EstruturaOrganizacional, RescisaoDataSaida, DispensaPonto, DataAdmissao) "
               "values (1, ?, ?, ?, ?, ?, ?, '20200101')",
               {e.codigo, QString::fromLatin1(e.nome), QStringLiteral("FUNCAO %1").arg(100 - e.codigo),
                QString::fromLatin1(e.estrutura),
                e.rescisao ? QVariant(QString::fromLatin1(e.rescisao)) : QVariant(),
                e.dispensa ? QVariant(QString::fromLatin1(e.dispensa)) : QVariant()});
}

inline console::ParametrosConsole Parametros(db::Connection& c) {
    const db::DialectWords w = db::dialectWords(c.engine(), QStringLiteral("SQL"));
    gSqlSubstring = w.substring;
    gSqlSemRescisao = w.semRescisao;
    gSqlContagem = w.contagem;
    console::ParametrosConsole p;
    p.empresa = 1;
    p.sqlSubstring = w.substring;
    p.sqlSemRescisao = w.semRescisao;
    p.ordemEmpregados = QStringLiteral("C");
    return p;
}

inline OpcoesRunConsole Opcoes() {
    OpcoesRunConsole o;
    o.dtpDataInicial = QDate(2024, 1, 1);
    o.dtpDataFinal = QDate(2024, 1, 31);
    o.dtpDiaPresencaInicial = o.dtpDataInicial;
    o.dtpDiaPresencaFinal = o.dtpDataFinal;
    o.lstCodigoInicial = QString::fromUtf8(console::kPrimeiroEmpregado);
    o.lstCodigoFinal = QString::fromUtf8(console::kUltimoEmpregado);
    o.lstEstruturaOrganizacional = QString::fromUtf8(console::kTodasEstruturas);
    o.lstEstruturaAcesso = o.lstEstruturaOrganizacional;
    o.lstModeloEtiqueta = QStringLiteral("9) 81mm X 36mm (1 col)");
    return o;
}

// The draw of the days-worked mode, always the middle.
class SorteioMeio : public folha::Sorteio {
public:
    double sorteia() override { return 0.5; }
};

// A run's window that records its messages and answers No.
struct MensagensGravadas : Execucao {
    QStringList textos;
    void mensagem(const QString& t) override { textos << t; }
    bool pergunta(const QString&) override { return false; }
    void legenda(PainelExecucao, const QString&) override {}
    void progresso(qint64, qint64) override {}
    void travaBarra() override {}
};

// A body that records the employees it is handed, and can run a step for each.
class CorpoGravador : public CorpoConsole {
public:
    QList<int> empregados;
    std::function<void(ContextoConsole&)> passo;
    int totaisListagem = 0;
    void Executa(ContextoConsole& ctx) override {
        empregados << ctx.empregadoAtual().CodigoEmpregado;
        if (passo)
            passo(ctx);
    }
    void ImprimeTotaisListagem(ContextoConsole&) override { ++totaisListagem; }
};

// The monthly posting as the movement's own builder does it: adds the row or replaces its
// reference, in memory.
class MovimentoMemoria : public MovimentoFolha {
public:
    void GravaMovimentoMensal(ContextoConsole& ctx) override {
        const int e = ctx.empregadoAtual().CodigoEmpregado;
        if (MovimentoMensalConsole* m = ctx.movimento(e, ctx.mCodigoEvento)) {
            m->Referencia = ctx.mReferencia;
            m->alterado = true;
            return;
        }
        MovimentoMensalConsole m;
        m.CodigoEmpresa = 1;
        m.CodigoEmpregado = e;
        m.CodigoEvento = ctx.mCodigoEvento;
        m.Referencia = ctx.mReferencia;
        m.Alterado = QStringLiteral("N");
        m.novo = true;
        ctx.mRsMovimentoMensal.push_back(m);
    }
    // One record per row of a layout other than the console's own: employee, event and
    // reference in zero-filled fields.
    bool ExportaMovimentoFolha(ContextoConsole&, text::ArquivoRegistros& arquivo,
                               const MovimentoMensalConsole& m) override {
        static const text::LayoutFixo layout({{QStringLiteral("empregado"), 1, 4, text::Alinhamento::Zeros},
                                              {QStringLiteral("evento"), 5, 4, text::Alinhamento::Zeros},
                                              {QStringLiteral("referencia"), 9, 6, text::Alinhamento::Zeros}});
        return arquivo.grava(layout, {QString::number(m.CodigoEmpregado), QString::number(m.CodigoEvento),
                                      QString::number(m.Referencia)});
    }
};

} // namespace consoleteste
