#pragma once
// The absenteeism report's fixture over the console's company (ConsoleTeste.h): two
// justifications and a January 2024 of day rows of employees 10 (0101), 20 (0102) and 60
// (02), one of each kind the counting tells apart; for reports of several pages, a hundred
// more nodes with an employee each; and a quick-print target that keeps each job's bytes.
#include "ConsoleTeste.h"
#include "reports/SaidaConsole.h"
#include <QStringList>
#include <memory>

namespace absenteismoteste {

inline void CriaDias(db::Connection& c) {
    c.exec("Insert into dnvJustificativas (CodigoJustificativa, Descricao) values (12, 'ATESTADO MEDICO'), "
           "(31, 'DECLARACAO DE COMPARECIMENTO A AUDIENCIA')");
    // Employee, day, Apont01, Observacoes, HorasTrabalhadas, HorasExtras, Faltas, FaltasEmHoras,
    // FaltasAbonadas, FaltasEmHorasAbonadas, Atrasos, AtrasosAbonados, Justificativa.
    const char* dias[] = {
        "10, '20240102', '08.00', '', 9.10, 1.10, 0, 0, 0, 0, 0, 0, 0",         // present, overtime left out
        "10, '20240103', '', '', 0, 0, 1, 8.00, 0, 8.00, 0, 0, 12",             // absent, excused hours
        "10, '20240104', '08.15', '', 7.45, 0, 0, 0, 0, 0, 0.15, 0.15, 12",     // late, excused
        "20, '20240102', '', 'FERIAS', 0, 0, 0, 0, 0, 0, 0, 0, 0",              // vacation
        "20, '20240103', '', 'ABONO', 0, 0, 0, 0, 1, 8.00, 0, 0, 31",           // excused day
        "60, '20240102', '', 'AF.DOENCA', 0, 0, 0, 0, 0, 0, 0, 0, 0",           // leave
        "60, '20240103', '', 'FERIADO', 0, 0, 0, 0, 0, 0, 0, 0, 0",             // not to be worked
        "60, '20240104', '', '', 0, 0, 1, 8.00, 0, 0, 0, 0, 0",                 // absent
        "60, '20240105', '08.30', '', 7.30, 0, 0, 0, 0, 0, 0.30, 0, 0",         // late
    };
    for (const char* d : dias)
        c.exec(QStringLiteral("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, "
                              "Apont01, Observacoes, HorasTrabalhadas, HorasExtras, Faltas, FaltasEmHoras, "
                              "FaltasAbonadas, FaltasEmHorasAbonadas, Atrasos, AtrasosAbonados, Justificativa, "
                              "Horario1) values (1, %1, '08:00')")
                   .arg(QString::fromLatin1(d)));
    // The holiday as the import writes it: its mark with its text.
    c.exec("Update dnvApontamentos set Feriado = 'S' where Observacoes = 'FERIADO'");
}

// Nodes 5001 to 5100, employee 1000 + n in node 5000 + n, present on 10 January 2024.
inline void CriaCemNos(db::Connection& c) {
    QStringList nos, empregados, dias;
    for (int n = 1; n <= 100; ++n) {
        nos << QStringLiteral("(1, '%1', 'SETOR %2')").arg(5000 + n).arg(n);
        empregados << QStringLiteral("(1, %1, 'EMPREGADO %2', '%3', '20200101')").arg(1000 + n).arg(n).arg(5000 + n);
        dias << QStringLiteral("(1, %1, '20240110', '08:00', '08.00', 8.00)").arg(1000 + n);
    }
    c.exec(QStringLiteral("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, Nome) values ") +
           nos.join(QStringLiteral(", ")));
    c.exec(QStringLiteral("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, EstruturaOrganizacional, "
                          "DataAdmissao) values ") +
           empregados.join(QStringLiteral(", ")));
    c.exec(QStringLiteral("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, Horario1, "
                          "Apont01, HorasTrabalhadas) values ") +
           dias.join(QStringLiteral(", ")));
}

// The quick-print target: the bytes of each job; with `falha`, a target that cannot be opened.
struct Alvo {
    std::shared_ptr<QList<QByteArray>> trabalhos = std::make_shared<QList<QByteArray>>();
    bool falha = false;
    relatorios::AbreDestino abre() {
        auto t = trabalhos;
        const bool f = falha;
        return [t, f](QString* erro) -> std::unique_ptr<relatorios::DestinoBytes> {
            if (f) {
                *erro = QStringLiteral("Não foi possível imprimir em \"LPT9\": sem impressora");
                return nullptr;
            }
            struct Gravado : relatorios::DestinoMemoria {
                std::shared_ptr<QList<QByteArray>> destino;
                bool conclui() override {
                    *destino << bytes();
                    return true;
                }
            };
            auto d = std::make_unique<Gravado>();
            d->destino = t;
            return d;
        };
    }
};

} // namespace absenteismoteste
