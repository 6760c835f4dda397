/*
 * Gives each test a database holding one employee's calculated week and an open main window over
 * it. SetUp runs in a fixed order: globals, company rule and employee, the day rows through dia(),
 * the calculation, and only then the window and the registry. Tests then compare what the windows
 * leave behind, reading it back as text lines or as day records through the shared gConexao.
 */
#pragma once
// The main window over a small company for the maintenance windows' tests: employee 123 of
// company 1 with a calculated week (absent on Tuesday, late on Thursday), the windows
// registered, the real calculation at hand.
#include "calculation/CalculoApontamento.h"
#include "core/Apontamento.h"
#include "import/ExecucaoTeste.h"
#include "maintenance/AbonoColetivo.h"
#include "maintenance/ui/RegistraManutencao.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include <QCoreApplication>
#include <algorithm>
#include <string>
#include <QMdiArea>
#include <gtest/gtest.h>

namespace manutencaoteste {

using namespace execucaoteste;

// The first lines in which two listings differ, each as now and as before.
inline std::string Diferencas(const QStringList& agora, const QStringList& antes) {
    QStringList r;
    if (agora.size() != antes.size()) r << QStringLiteral("%1 lines, %2 before").arg(agora.size()).arg(antes.size());
    // Each difference adds two entries, so the limit of 12 stops after six differing pairs. Lines
    // past the end of the shorter listing show up only in the count above. The comparison is on
    // the raw text but the output is simplified, so a pair that looks identical differs in
    // spacing.
    for (qsizetype i = 0; i < std::min(agora.size(), antes.size()) && r.size() < 12; ++i)
        if (agora[i] != antes[i]) r << agora[i].simplified() << antes[i].simplified() + QStringLiteral(" (before)");
    return r.join(u'\n').toStdString();
}

inline const QDate kSeg(2024, 3, 4), kTer(2024, 3, 5), kQui(2024, 3, 7), kSex(2024, 3, 8);

// The collective excuse's context of the tests' company: company 1, structures 4 wide, the
// employee box naming `empregados`.
inline manutencao::ContextoColetivo Coletivo(QSet<int> empregados = {123}) {
    manutencao::ContextoColetivo c;
    c.empresa = 1;
    c.tamanhoEstrutura = 4;
    c.empregados = std::move(empregados);
    return c;
}

// The rows of a query, each its trimmed values joined by `separador`.
inline QStringList Linhas(const char* sql, QChar separador = u'|') {
    db::Recordset rs(gConexao);
    rs.open(QString::fromLatin1(sql));
    QStringList r;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList campos;
        // Trimming lets a blank-padded column match its bare value; a column of blanks becomes an
        // empty field between two separators.
        for (int i = 0; i < rs.fieldCount(); ++i) campos << rs.value(i).toString().trimmed();
        r << campos.join(separador);
    }
    return r;
}

class SemanaCalculada : public ExecucaoBase {
protected:
    void SetUp() override {
        ExecucaoBase::SetUp();
        const db::DialectWords w = db::dialectWords(gConexao.engine(), QString());
        gSqlSubstring = w.substring;
        gSqlSemRescisao = w.semRescisao;
        gSqlContagem = w.contagem;
        gPermissoes = QString(320, QLatin1Char('S'));
        gUsuario = QStringLiteral("TESTE");
        gNumeroUsuario = 1;
        gConexao.exec("Insert into dnvParametroGeral (EmpresaCorrente, DiretorioImpressaoRapida, "
                      "MesCorrente) values (1, '', ' ')");
        gConexao.exec("INSERT INTO dnvRegrasApontamento (CodigoRegra, Descricao) VALUES (1, 'Regra')");
        // An UPDATE, so it relies on company 1 already being there once the base set-up has run.
        gConexao.exec("UPDATE dnvEmpresas SET RegraApontamento = 1 WHERE Codigo = 1");
        empregado({123, "ANA"});
        // The week: absent on Tuesday, late on Thursday; then calculated.
        for (const QDate& d : {kSeg, kTer, QDate(2024, 3, 6), kQui, kSex}) {
            // Thursday's first mark, 08.10, is ten minutes past the 08:00 that dia() writes as
            // Horario1; Tuesday's empty text yields a row without marks.
            const char* p = d == kTer ? "" : d == kQui ? "08.10 12.00 13.00 17.00" : "08.00 12.00 13.00 17.00";
            dia(123, d, p);
        }
        calcula();
        principal = std::make_unique<MDIPrincipalPonto>();
        principal->show();
        principal->Carrega();
        LimpaRegistroJanelas();
        RegistraManutencao();
    }
    void TearDown() override {
        principal->AreaMdi()->closeAllSubWindows();
        // No event loop runs here, so deletions the closed windows have deferred are delivered by
        // hand, while the main window still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        principal.reset();
        LimpaRegistroJanelas();
    }

    void dia(int empregado, const QDate& d, const char* apont) {
        static const char* const nomes[] = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sab", "Dom"};
        QString colunas = QStringLiteral("CodigoEmpresa, CodigoEmpregado, DataApontamento, DiaSemana, Feriado, "
                                         "Folga, Ferias, Horario1, Horario2, Horario3, Horario4, "
                                         "Justificativa, Observacoes, FuncaoRelogio");
        // dayOfWeek() counts from 1 on Monday, so 5 March 2024 gives 2 and picks "Ter". These 14
        // values must keep the order of the 14 columns above.
        QVariantList v{1, empregado, d.toString("yyyyMMdd"), QString::fromLatin1(nomes[d.dayOfWeek() - 1]),
                       "N", "N", "N", "08:00", "12:00", "13:00", "17:00", 0, " ", " "};
        // Skipping empty parts matters for a day without marks: a plain split of "" would give one
        // empty part and write a blank Apont01.
        const QStringList p = QString::fromLatin1(apont).split(u' ', Qt::SkipEmptyParts);
        for (int i = 0; i < p.size(); ++i) {
            // The number is padded to two digits and fills both places: i = 0 adds Apont01 and
            // ApontOrig01, hence the same mark pushed twice below.
            colunas += QStringLiteral(", Apont%1, ApontOrig%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            v << p[i] << p[i];
        }
        QString marcas = QStringLiteral("?");
        // One placeholder per value: four marks make 14 + 8 = 22.
        for (int i = 1; i < v.size(); ++i) marcas += QStringLiteral(", ?");
        gConexao.exec(QStringLiteral("INSERT INTO dnvApontamentos (%1) VALUES (%2)").arg(colunas, marcas), v);
    }
    void calcula() {
        // Must stay a named local, so that it lives until confirma() has returned.
        ComCalculo instalado(&calculo);
        ctx.opcoes.modo = QStringLiteral("2");
        ctx.opcoes.dataInicial = kSeg;
        ctx.opcoes.dataFinal = kSex;
        ctx.opcoes.importaSemHorario = false;
        const auto r = confirma();
        // ASSERT_EQ leaves by a plain return, so this function has to stay void.
        ASSERT_EQ(r.fim, importacao::ResultadoExecucao::Fim::Concluido) << ui.mensagens.join(u'|').toStdString();
    }
    QVector<Apontamento> semana() {
        apontamento::Leitor l(gConexao, {1, kSeg, kSex, 123});
        return l.todas();
    }
    QStringList auditoria() {
        db::Recordset rs(gConexao);
        rs.open("Select Chave, Rotina, Opcao, Acao from dnvLOG order by Data, Hora");
        QStringList r;
        for (; !rs.eof(); rs.moveNext())
            r << QStringList{rs.text("Chave").trimmed(), rs.text("Rotina"), rs.text("Opcao"), rs.text("Acao")}.join('|');
        // Chave leads each line, so expected lists must be in text order by key first, not in
        // order of time.
        r.sort();  // one second holds them all: their order is the action codes'
        return r;
    }
    calculo::CalculoApontamento calculo;
    // Filled only after the calculation; TearDown uses it unchecked, so a test must not reset it.
    std::unique_ptr<MDIPrincipalPonto> principal;
};

} // namespace manutencaoteste
