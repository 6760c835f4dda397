// The SQL console's exports of a 100,000-row result on SQLite (1,000 employees × 100 day rows
// as an import writes them, twelve columns: codes, dates, punches, figures, remarks), as the
// operator takes them: "Gera Arquivo Excel" (the query run read-only, the workbook written as
// it is made, its sheet deflated into the zip piece by piece, beside its name and renamed over
// it) and the text export of the result "Executar" read, delimited by tabs (texts between
// quotes) or in fixed-width columns, the names first (Windows-1252, CR LF; written in bounded
// pieces under a temporary name, flushed to disk, renamed).
// Against bare loops of the SQLite C API on the same database: the same query prepared once
// and stepped row by row, each cell read in its stored type, the workbook's sheet and shared
// texts made as the rows come and deflated with zlib into a zip of one buffered file (its
// other entries taken once from a workbook libxlsxwriter writes with the same format and
// columns; the deflating, at the library's level, is most of its time), the text through
// one buffered file (the fixed-width columns' texts kept in one buffer until the widths are
// known). Before timing, each loop's output is compared with the program's: the texts byte
// for byte, the workbook entry by entry (its creation time aside).
#include "Medicao.h"
#include "MesConsole.h"
#include "core/Globals.h"
#include "tools/ComandosSQL.h"
#include "tools/ExportacaoResultado.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <algorithm>
#include <xlsxwriter.h>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <zlib.h>
#include <vector>

namespace {

constexpr int kEmpregados = 1000;
constexpr int kDias = 100;  // 100,000 rows
const QDate kPrimeiroDia(2024, 1, 1);

const QString kConsulta = QStringLiteral(
    "SELECT CodigoEmpregado, DataApontamento, DiaSemana, Apont01, Apont02, Apont03, Apont04, HorasTrabalhadas, "
    "HorasExtras, Atrasos, Faltas, Observacoes FROM dnvApontamentos WHERE CodigoEmpresa = 1 "
    "ORDER BY CodigoEmpregado, DataApontamento");

// The program's database with the company's day rows: four punches on a working day, none on
// an absence, the figures in hundredths, a remark on some days (accented, as typed).
void Gera(db::Connection& c, int empregados, int dias) {
    mesconsole::CriaBanco(c);
    db::Transaction tx(c);
    c.exec("Insert into dnvEmpresas (Codigo, RazaoSocial) values (1, 'EMPRESA')");
    using namespace apontamento;
    std::vector<Coluna> colunas = {ColDiaSemana, ColHorasTrabalhadas, ColHorasExtras, ColAtrasos, ColFaltas,
                                   ColObservacoes};
    for (int k = 0; k < 4; ++k) colunas.push_back(Coluna(ColApont01 + k));
    mesconsole::InsereDias dia(c, colunas);
    const QString marcas[] = {QStringLiteral("08.00"), QStringLiteral("12.00"), QStringLiteral("13.00"),
                              QStringLiteral("17.00")};
    const QString observacoes[] = {QStringLiteral("ATESTADO MÉDICO"), QStringLiteral("FÉRIAS"),
                                   QStringLiteral("SAÍDA ANTECIPADA \"AUTORIZADA\""), QStringLiteral("HORAS BH")};
    mesconsole::Sorteio sorteio;
    for (int e = 1; e <= empregados; ++e)
        for (int d = 0; d < dias; ++d) {
            const QDate data = kPrimeiroDia.addDays(d);
            const bool folga = data.dayOfWeek() >= 6;
            const bool falta = !folga && sorteio(20) == 0;
            const int extra = folga || falta || sorteio(3) ? 0 : sorteio(150);
            db::BulkStatement& st = dia.st();
            st.bindText(3, mesconsole::DiaSemana(data));
            st.bindCents(4, folga || falta ? 0 : 800 + extra / 60 * 100 + extra % 60);
            st.bindCents(5, extra / 60 * 100 + extra % 60);
            st.bindCents(6, !folga && !falta && sorteio(8) == 0 ? 1 + sorteio(45) : 0);
            st.bindCents(7, falta ? 100 : 0);
            st.bindText(8, sorteio(12) == 0 ? observacoes[sorteio(4)] : QString());
            for (int k = 0; k < 4; ++k) st.bindText(9 + k, folga || falta ? QString() : marcas[k]);
            dia.run(e, data);
        }
    tx.commit();
}

QString Origem() {
    static QTemporaryDir pasta;
    static const QString caminho = mesconsole::GeraBanco(pasta.filePath(QStringLiteral("ConsultaSql.db")),
                                                         [](db::Connection& c) { Gera(c, kEmpregados, kDias); });
    return caminho;
}

// 5,000 employees × a month, for the exports' peak memory: the rows a query returns are what
// grows it.
QString Origem5000() {
    static QTemporaryDir pasta;
    static const QString caminho = mesconsole::GeraBanco(pasta.filePath(QStringLiteral("ConsultaSql5000.db")),
                                                         [](db::Connection& c) { Gera(c, 5000, 31); });
    return caminho;
}

// "Gera Arquivo Excel": the query read-only, the workbook written.
void ProgramaPlanilha(db::Connection& c, const QString& caminho) {
    const ferramentas::ResultadoComando r = ferramentas::ConsultaSomenteLeitura(c, kConsulta);
    QString erro;
    if (!ferramentas::GravaPlanilha(caminho, r, &erro)) throw std::runtime_error(erro.toStdString());
}

// "Executar", then the text export of what it read: delimited, or in fixed-width columns.
void ProgramaTexto(db::Connection& c, const QString& caminho, bool fixo = false) {
    const ferramentas::ResultadoComando r = ferramentas::ConsultaSomenteLeitura(c, kConsulta);
    ferramentas::OpcoesExportacao o;
    o.tamanhoFixo = fixo;
    o.cabecalho = true;
    QString erro;
    if (!ferramentas::GravaTexto(caminho, r, o, &erro)) throw std::runtime_error(erro.toStdString());
}

// The decimal separator the program's numbers take.
char Separador() { return gSeparadorDecimal.isEmpty() ? ',' : char(gSeparadorDecimal.at(0).toLatin1()); }

// The query prepared; whether each column is a number, by the type its table declares.
sqlite3_stmt* Prepara(sqlite3* db, std::vector<bool>& numero) {
    const QByteArray sql = kConsulta.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    numero.clear();
    for (int j = 0, n = sqlite3_column_count(st); j < n; ++j) {
        const char* t = sqlite3_column_decltype(st, j);
        numero.push_back(t && (sqlite3_strnicmp(t, "integer", 7) == 0 || sqlite3_strnicmp(t, "numeric", 7) == 0));
    }
    return st;
}

// The entries of a workbook libxlsxwriter writes with the one format over the query's columns
// and their names alone, in its order: every entry but the sheet and the shared texts is the
// same in the workbook of the rows, so the bare loop takes them from here (made once).
struct Modelo {
    std::vector<std::pair<std::string, std::string>> entradas;
};
const Modelo& ModeloDaBiblioteca(sqlite3_stmt* st, int n) {
    static Modelo modelo;
    if (!modelo.entradas.empty()) return modelo;
    QTemporaryDir pasta;
    const std::string arquivo = pasta.filePath(QStringLiteral("modelo.xlsx")).toStdString();
    lxw_workbook* livro = workbook_new(arquivo.c_str());
    lxw_worksheet* folha = workbook_add_worksheet(livro, nullptr);
    lxw_format* formato = workbook_add_format(livro);
    format_set_num_format(formato, "#,##0.00");
    worksheet_set_column(folha, 0, lxw_col_t(n), 20, formato);
    for (int j = 0; j < n; ++j) worksheet_write_string(folha, 0, lxw_col_t(j), sqlite3_column_name(st, j), formato);
    if (workbook_close(livro) != LXW_NO_ERROR) throw std::runtime_error("workbook");
    const auto unzip = [&](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("unzip"), args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0) throw std::runtime_error("unzip the model");
        return p.readAllStandardOutput();
    };
    const QString nome = QString::fromStdString(arquivo);
    for (const QByteArray& e : unzip({QStringLiteral("-Z1"), nome}).split('\n')) {
        if (e.isEmpty()) continue;
        QString padrao = QString::fromUtf8(e);
        padrao.replace(QLatin1Char('['), QStringLiteral("\\[")).replace(QLatin1Char(']'), QStringLiteral("\\]"));
        modelo.entradas.emplace_back(e.toStdString(), unzip({QStringLiteral("-p"), nome, padrao}).toStdString());
    }
    return modelo;
}

// A zip written as it goes through one buffered file: each entry deflated as its bytes come,
// its checksum and sizes in a descriptor after them and in the directory at the end.
class ZipLaco {
public:
    explicit ZipLaco(const std::string& caminho) : f(std::fopen(caminho.c_str(), "wb")) {
        if (!f) throw std::runtime_error("open " + caminho);
    }
    ~ZipLaco() {
        if (f) std::fclose(f);
    }
    void abre(const std::string& nome) {
        atual = {nome, uint32_t(crc32(0, nullptr, 0)), 0, 0, posicao};
        z = {};
        deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        std::string h;
        p32(h, 0x04034b50);
        cabeca(h, atual, false);
        h += nome;
        poe(h.data(), h.size());
    }
    void escreve(const std::string& b) {
        atual.crc = uint32_t(crc32(atual.crc, reinterpret_cast<const Bytef*>(b.data()), uInt(b.size())));
        atual.usize += b.size();
        deflata(b.data(), b.size(), Z_NO_FLUSH);
    }
    void fecha() {
        deflata(nullptr, 0, Z_FINISH);
        deflateEnd(&z);
        std::string d;
        p32(d, 0x08074b50);
        p32(d, atual.crc);
        p32(d, atual.csize);
        p32(d, atual.usize);
        poe(d.data(), d.size());
        feitas.push_back(atual);
    }
    void entrada(const std::string& nome, const std::string& b) {
        abre(nome);
        escreve(b);
        fecha();
    }
    void conclui() {
        std::string d;
        const uint64_t inicio = posicao;
        for (const Entrada& e : feitas) {
            p32(d, 0x02014b50);
            p16(d, 20);
            cabeca(d, e, true);
            p16(d, 0), p16(d, 0), p16(d, 0), p32(d, 0), p32(d, e.posicao);
            d += e.nome;
        }
        const uint64_t tamanho = d.size();
        p32(d, 0x06054b50);
        p16(d, 0), p16(d, 0), p16(d, uint32_t(feitas.size())), p16(d, uint32_t(feitas.size()));
        p32(d, tamanho), p32(d, inicio), p16(d, 0);
        poe(d.data(), d.size());
        if (std::fflush(f) != 0 || ::fsync(fileno(f)) != 0) throw std::runtime_error("write");
        std::fclose(f);
        f = nullptr;
    }

private:
    struct Entrada {
        std::string nome;
        uint32_t crc;
        uint64_t csize, usize, posicao;
    };
    static void p16(std::string& b, uint32_t v) { b += char(v & 0xFF), b += char((v >> 8) & 0xFF); }
    static void p32(std::string& b, uint64_t v) { p16(b, uint32_t(v & 0xFFFF)), p16(b, uint32_t((v >> 16) & 0xFFFF)); }
    static void cabeca(std::string& h, const Entrada& e, bool diretorio) {
        p16(h, 20), p16(h, 8), p16(h, Z_DEFLATED), p16(h, 0), p16(h, 0x21);
        p32(h, diretorio ? e.crc : 0), p32(h, diretorio ? e.csize : 0), p32(h, diretorio ? e.usize : 0);
        p16(h, uint32_t(e.nome.size())), p16(h, 0);
    }
    void deflata(const char* p, size_t n, int modo) {
        unsigned char saida[1 << 16];
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(p));
        z.avail_in = uInt(n);
        do {
            z.next_out = saida;
            z.avail_out = sizeof saida;
            deflate(&z, modo);
            const size_t k = sizeof saida - z.avail_out;
            atual.csize += k;
            poe(reinterpret_cast<const char*>(saida), k);
        } while (z.avail_out == 0 || z.avail_in > 0);
    }
    void poe(const char* p, size_t n) {
        if (n && std::fwrite(p, 1, n, f) != n) throw std::runtime_error("write");
        posicao += n;
    }
    std::FILE* f;
    z_stream z{};
    uint64_t posicao = 0;
    Entrada atual;
    std::vector<Entrada> feitas;
};

// A column's letters.
void Letras(std::string& s, int coluna) {
    char l[4];
    int k = 0;
    for (int c = coluna + 1; c > 0; c = (c - 1) / 26) l[k++] = char('A' + (c - 1) % 26);
    while (k > 0) s += l[--k];
}

// The bare workbook: the query stepped, each cell's XML written as it comes (numbers as
// numbers in "%.16G", texts as their index in the shared table, nulls left out) under the one
// format, sixteen rows at a time (their spans), deflated into the zip as it grows; the table
// after it; the other entries as the library writes them; beside the file, renamed.
void LacoPlanilha(sqlite3* db, const std::string& caminho) {
    std::vector<bool> numero;
    sqlite3_stmt* st = Prepara(db, numero);
    const int n = int(numero.size());
    const Modelo& modelo = ModeloDaBiblioteca(st, n);
    // Every row of the company has a code: the last row with a cell is the count's.
    sqlite3_stmt* conta = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM dnvApontamentos WHERE CodigoEmpresa = 1", -1, &conta, nullptr);
    sqlite3_step(conta);
    const long long linhas = sqlite3_column_int64(conta, 0);
    sqlite3_finalize(conta);
    const std::string temporario = caminho + ".tmp";
    ZipLaco zip(temporario);
    size_t k = 0;
    for (; modelo.entradas[k].first != "xl/worksheets/sheet1.xml"; ++k)
        zip.entrada(modelo.entradas[k].first, modelo.entradas[k].second);
    const std::string& folhaModelo = modelo.entradas[k].second;
    std::string xml = folhaModelo.substr(0, folhaModelo.find("<dimension"));
    xml += "<dimension ref=\"A1:";
    Letras(xml, n);
    xml += std::to_string(linhas + 1) + "\"/>";
    const size_t vistas = folhaModelo.find("<sheetViews>");
    xml += folhaModelo.substr(vistas, folhaModelo.find("<sheetData>") - vistas) + "<sheetData>";
    zip.abre(modelo.entradas[k].first);
    std::unordered_map<std::string, uint32_t> indices;
    std::vector<const std::string*> ordem;
    uint64_t textos = 0;
    // The cells of the block's rows, each row's end, and the block's first and last columns.
    std::string bloco;
    std::vector<size_t> fins;
    int primeira = n, ultima = 0;
    const auto fechaBloco = [&](long long inicio) {
        size_t a = 0;
        for (size_t r = 0; r < fins.size(); ++r) {
            xml += "<row r=\"" + std::to_string(inicio + long(r) + 1) + "\" spans=\"" + std::to_string(primeira + 1) +
                   ':' + std::to_string(ultima + 1) + "\">";
            xml.append(bloco, a, fins[r] - a);
            xml += "</row>";
            a = fins[r];
        }
        bloco.clear();
        fins.clear();
        primeira = n, ultima = 0;
        if (xml.size() >= 65536) zip.escreve(xml), xml.clear();
    };
    const auto texto = [&](long long linha, int j, const char* p, size_t tamanho) {
        if (tamanho == 0) {  // an empty text: a blank cell under the format
            bloco += "<c r=\"";
            Letras(bloco, j);
            bloco += std::to_string(linha + 1) + "\" s=\"1\"/>";
            return;
        }
        std::string t(p, tamanho);
        auto [it, novo] = indices.try_emplace(std::move(t), uint32_t(ordem.size()));
        if (novo) ordem.push_back(&it->first);
        ++textos;
        bloco += "<c r=\"";
        Letras(bloco, j);
        bloco += std::to_string(linha + 1) + "\" s=\"1\" t=\"s\"><v>" + std::to_string(it->second) + "</v></c>";
    };
    const auto celula = [&](int j) { primeira = std::min(primeira, j), ultima = std::max(ultima, j); };
    for (int j = 0; j < n; ++j) {
        const char* nome = sqlite3_column_name(st, j);
        celula(j);
        texto(0, j, nome, std::strlen(nome));
    }
    fins.push_back(bloco.size());
    long long linha = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++linha;
        if (linha % 16 == 0) fechaBloco(linha - 16);
        for (int j = 0; j < n; ++j) {
            const int tipo = sqlite3_column_type(st, j);
            if (tipo == SQLITE_NULL) continue;
            celula(j);
            if (numero[size_t(j)]) {
                char b[40];
                std::snprintf(b, sizeof b, "%.16G", sqlite3_column_double(st, j));
                bloco += "<c r=\"";
                Letras(bloco, j);
                bloco += std::to_string(linha + 1) + "\" s=\"1\"><v>";
                bloco += b;
                bloco += "</v></c>";
            } else {
                texto(linha, j, reinterpret_cast<const char*>(sqlite3_column_text(st, j)),
                      size_t(sqlite3_column_bytes(st, j)));
            }
        }
        fins.push_back(bloco.size());
    }
    sqlite3_finalize(st);
    fechaBloco(linha - long(fins.size()) + 1);
    xml += folhaModelo.substr(folhaModelo.find("</sheetData>"));
    zip.escreve(xml);
    zip.fecha();
    for (++k; modelo.entradas[k].first != "xl/sharedStrings.xml"; ++k)
        zip.entrada(modelo.entradas[k].first, modelo.entradas[k].second);
    // The table: the library's head, each text with its blanks kept at either end and the XML's
    // marks escaped (the remarks hold no control character).
    const std::string& tabela = modelo.entradas[k].second;
    xml = tabela.substr(0, tabela.find(" count=")) + " count=\"" + std::to_string(textos) + "\" uniqueCount=\"" +
          std::to_string(ordem.size()) + "\">";
    for (const std::string* t : ordem) {
        xml += t->front() == ' ' || t->back() == ' ' ? "<si><t xml:space=\"preserve\">" : "<si><t>";
        for (const char c : *t) {
            if (c == '&') xml += "&amp;";
            else if (c == '<') xml += "&lt;";
            else if (c == '>') xml += "&gt;";
            else xml += c;
        }
        xml += "</t></si>";
    }
    xml += "</sst>";
    zip.abre(modelo.entradas[k].first);
    zip.escreve(xml);
    zip.fecha();
    for (++k; k < modelo.entradas.size(); ++k) zip.entrada(modelo.entradas[k].first, modelo.entradas[k].second);
    zip.conclui();
    if (std::rename(temporario.c_str(), caminho.c_str()) != 0) throw std::runtime_error("rename");
}

// A value between quotes, a quote inside doubled, its UTF-8 bytes as Windows-1252 (the
// remarks' letters are Latin-1's).
void Qualificado(std::string& s, const unsigned char* p, int n) {
    s += '"';
    for (int i = 0; i < n; ++i) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            if (c == '"') s += '"';
            s += char(c);
        } else if ((c & 0xE0) == 0xC0 && i + 1 < n && c <= 0xC3) {
            s += char(((c & 0x03) << 6) | (p[++i] & 0x3F));
        } else {
            throw std::runtime_error("a letter outside Latin-1");
        }
    }
    s += '"';
}

// A number in plain form: fifteen significant digits, no trailing zeros, a blank before it
// unless negative.
void Simples(std::string& s, sqlite3_stmt* st, int j) {
    char b[48];
    int n;
    if (sqlite3_column_type(st, j) == SQLITE_INTEGER) {
        n = std::snprintf(b, sizeof b, "%lld", static_cast<long long>(sqlite3_column_int64(st, j)));
    } else {
        const double d = sqlite3_column_double(st, j);
        const int inteiros = d == 0 ? 1 : int(std::floor(std::log10(std::fabs(d)))) + 1;
        n = std::snprintf(b, sizeof b, "%.*f", std::clamp(15 - inteiros, 0, 15), d);
        if (std::memchr(b, '.', size_t(n))) {
            while (b[n - 1] == '0') --n;
            if (b[n - 1] == '.') --n;
        }
    }
    if (n == 0 || (n == 1 && b[0] == '-') || (n == 2 && b[0] == '-' && b[1] == '0')) {
        b[0] = '0';
        n = 1;
    }
    if (b[0] != '-') s += ' ';
    s.append(b, size_t(n));
}

// The bare text export: the names, then the query stepped, each row's cells joined by tabs
// into one line, written through one buffered file under a temporary name, flushed to disk,
// renamed.
void LacoTexto(sqlite3* db, const std::string& caminho) {
    std::vector<bool> numero;
    sqlite3_stmt* st = Prepara(db, numero);
    const int n = int(numero.size());
    const std::string temporario = caminho + ".tmp";
    std::FILE* f = std::fopen(temporario.c_str(), "wb");
    if (!f) throw std::runtime_error("open " + temporario);
    std::string linha;
    for (int j = 0; j < n; ++j) {
        if (j) linha += '\t';
        const char* nome = sqlite3_column_name(st, j);
        Qualificado(linha, reinterpret_cast<const unsigned char*>(nome), int(std::strlen(nome)));
    }
    linha += "\r\n";
    std::fwrite(linha.data(), 1, linha.size(), f);
    while (sqlite3_step(st) == SQLITE_ROW) {
        linha.clear();
        for (int j = 0; j < n; ++j) {
            if (j) linha += '\t';
            if (sqlite3_column_type(st, j) == SQLITE_NULL)
                linha += numero[size_t(j)] ? " " : "\" \"";
            else if (numero[size_t(j)])
                Simples(linha, st, j);
            else
                Qualificado(linha, sqlite3_column_text(st, j), sqlite3_column_bytes(st, j));
        }
        linha += "\r\n";
        std::fwrite(linha.data(), 1, linha.size(), f);
    }
    sqlite3_finalize(st);
    if (std::fflush(f) != 0 || ::fsync(fileno(f)) != 0) throw std::runtime_error("write");
    std::fclose(f);
    if (std::rename(temporario.c_str(), caminho.c_str()) != 0) throw std::runtime_error("rename");
}

// A number in its fixed-width column: right-aligned to the mask's width, no leading zero, the
// decimals always written after the program's decimal separator; 0 as blanks.
void Fixo(std::string& s, sqlite3_stmt* st, int j, bool inteiro, char separador) {
    char b[48];
    int n;
    const int largura = inteiro ? 6 : 13;
    if (inteiro || sqlite3_column_type(st, j) == SQLITE_INTEGER) {
        const long long v = inteiro ? static_cast<long long>(std::llround(sqlite3_column_double(st, j)))
                                    : sqlite3_column_int64(st, j);
        if (v == 0) {
            s.append(size_t(largura), ' ');
            return;
        }
        n = inteiro ? std::snprintf(b, sizeof b, "%lld", v) : std::snprintf(b, sizeof b, "%lld%c00", v, separador);
    } else {
        const double d = sqlite3_column_double(st, j);
        n = std::snprintf(b, sizeof b, "%.2f", d);
        if (std::strcmp(b, "0.00") == 0 || std::strcmp(b, "-0.00") == 0) {
            s.append(size_t(largura), ' ');
            return;
        }
        char* ponto = std::strchr(b, '.');
        *ponto = separador;
        // "0.50" is ".50", "-0.50" "-.50".
        char* zero = b[0] == '-' ? b + 1 : b;
        if (zero[0] == '0' && zero + 1 == ponto) {
            std::memmove(zero, zero + 1, size_t(n) - size_t(zero - b));
            --n;
        }
    }
    if (n < largura) s.append(size_t(largura - n), ' ');
    s.append(b, size_t(n));
}

// A text's characters (its UTF-8 bytes but the continuations).
int Caracteres(const char* p, size_t n) {
    int c = 0;
    for (size_t i = 0; i < n; ++i) c += (static_cast<unsigned char>(p[i]) & 0xC0) != 0x80;
    return c;
}

// The bare fixed-width export: the query stepped once, the numbers formatted and the texts
// trimmed into one buffer as they come, each text column as wide as its longest value; then
// the names and the lines, blank-padded, as Windows-1252, through one buffered file under a
// temporary name, flushed to disk, renamed.
void LacoFixo(sqlite3* db, const std::string& caminho, char separador) {
    std::vector<bool> numero;
    sqlite3_stmt* st = Prepara(db, numero);
    const size_t n = numero.size();
    std::vector<bool> inteiro(n);
    for (size_t j = 0; j < n; ++j) {
        const char* t = sqlite3_column_decltype(st, int(j));
        const char* nome = sqlite3_column_name(st, int(j));
        inteiro[j] = numero[j] && (sqlite3_strnicmp(t, "integer", 7) == 0 || sqlite3_strnicmp(nome, "CODIGO", 6) == 0);
    }
    std::vector<int> largura(n, 0);
    for (size_t j = 0; j < n; ++j)
        if (numero[j]) largura[j] = inteiro[j] ? 6 : 13;
    // Each cell's bytes in `celulas`, its end in `fins` (a text's characters in `tamanhos`).
    std::string celulas;
    std::vector<size_t> fins;
    std::vector<int> tamanhos;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (size_t j = 0; j < n; ++j) {
            const int tipo = sqlite3_column_type(st, int(j));
            if (tipo == SQLITE_NULL) {
                tamanhos.push_back(0);
            } else if (numero[j]) {
                Fixo(celulas, st, int(j), inteiro[j], separador);
                tamanhos.push_back(largura[j]);
            } else {
                const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, int(j)));
                size_t a = 0, b = size_t(sqlite3_column_bytes(st, int(j)));
                while (a < b && std::isspace(static_cast<unsigned char>(p[a]))) ++a;
                while (b > a && std::isspace(static_cast<unsigned char>(p[b - 1]))) --b;
                celulas.append(p + a, b - a);
                tamanhos.push_back(Caracteres(p + a, b - a));
                largura[j] = std::max(largura[j], tamanhos.back());
            }
            fins.push_back(celulas.size());
        }
    const std::string temporario = caminho + ".tmp";
    std::FILE* f = std::fopen(temporario.c_str(), "wb");
    if (!f) throw std::runtime_error("open " + temporario);
    std::string linha;
    const auto latin1 = [&](const char* p, size_t k) {
        for (size_t i = 0; i < k; ++i) {
            const unsigned char c = static_cast<unsigned char>(p[i]);
            if (c < 0x80) linha += char(c);
            else if (c <= 0xC3 && i + 1 < k) linha += char(((c & 0x03) << 6) | (p[++i] & 0x3F));
            else throw std::runtime_error("a letter outside Latin-1");
        }
    };
    for (size_t j = 0; j < n; ++j) {
        const char* nome = sqlite3_column_name(st, int(j));
        const int k = int(std::strlen(nome)), w = largura[j];
        if (k >= w) {
            latin1(nome, size_t(w));
        } else {
            if (numero[j]) linha.append(size_t(w - k), ' ');
            latin1(nome, size_t(k));
            if (!numero[j]) linha.append(size_t(w - k), ' ');
        }
    }
    sqlite3_finalize(st);
    linha += "\r\n";
    std::fwrite(linha.data(), 1, linha.size(), f);
    size_t inicio = 0;
    for (size_t c = 0; c < fins.size(); ++c) {
        const size_t j = c % n;
        if (j == 0) linha.clear();
        latin1(celulas.data() + inicio, fins[c] - inicio);
        linha.append(size_t(largura[j] - tamanhos[c]), ' ');
        inicio = fins[c];
        if (j + 1 == n) {
            linha += "\r\n";
            std::fwrite(linha.data(), 1, linha.size(), f);
        }
    }
    if (std::fflush(f) != 0 || ::fsync(fileno(f)) != 0) throw std::runtime_error("write");
    std::fclose(f);
    if (std::rename(temporario.c_str(), caminho.c_str()) != 0) throw std::runtime_error("rename");
}

// The entries of a workbook, their names and then their bytes in the file's order, its
// creation time left out (the two files are written at different seconds).
QByteArray Entradas(const QString& arquivo) {
    const auto unzip = [&](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("unzip"), args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            throw std::runtime_error("unzip " + args.join(' ').toStdString() + ": " + p.readAllStandardError().toStdString());
        return p.readAllStandardOutput();
    };
    return unzip({QStringLiteral("-Z1"), arquivo}) +
           unzip({QStringLiteral("-p"), arquivo, QStringLiteral("-x"), QStringLiteral("docProps/core.xml")});
}

void Compara(const QByteArray& programa, const QByteArray& laco, const char* oque) {
    if (!programa.isEmpty() && programa == laco) return;
    qsizetype i = 0;
    while (i < programa.size() && i < laco.size() && programa[i] == laco[i]) ++i;
    throw std::runtime_error(std::string(oque) + " differ at byte " + std::to_string(i) + ":\nprogram: " +
                             programa.mid(std::max<qsizetype>(0, i - 80), 160).toStdString() +
                             "\nloop:    " + laco.mid(std::max<qsizetype>(0, i - 80), 160).toStdString());
}

QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

sqlite3* Abre(const QString& banco) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(banco.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("open " + banco.toStdString());
    return db;
}

// Each export once by the program and once by its loop, compared, before anything is timed.
void Confere(const QString& origem) {
    static bool feito = false;
    if (feito) return;
    QTemporaryDir pasta;
    db::Connection c;
    c.openSqlite(origem);
    sqlite3* db = Abre(origem);
    const QString pp = pasta.filePath(QStringLiteral("p.xlsx")), pl = pasta.filePath(QStringLiteral("l.xlsx"));
    ProgramaPlanilha(c, pp);
    LacoPlanilha(db, pl.toStdString());
    const QString tp = pasta.filePath(QStringLiteral("p.txt")), tl = pasta.filePath(QStringLiteral("l.txt"));
    ProgramaTexto(c, tp);
    LacoTexto(db, tl.toStdString());
    const QString fp = pasta.filePath(QStringLiteral("p.prn")), fl = pasta.filePath(QStringLiteral("l.prn"));
    ProgramaTexto(c, fp, true);
    LacoFixo(db, fl.toStdString(), Separador());
    sqlite3_close(db);
    Compara(Entradas(pp), Entradas(pl), "the workbook and the loop's");
    Compara(Le(tp), Le(tl), "the text export and the loop's");
    Compara(Le(fp), Le(fl), "the fixed-width export and the loop's");
    feito = true;
}

// Each export over and over into `arquivo` in a folder of its own, on the one connection the
// console keeps open.
template <class Conexao, class Exporta>
void Mede(benchmark::State& state, const QString& arquivo, Conexao abre, Exporta exporta) {
    const QString origem = Origem();
    Confere(origem);
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(arquivo);
    auto c = abre(origem);
    for (auto _ : state) exporta(*c, caminho);
    state.counters["linhas_por_s"] =
        benchmark::Counter(double(state.iterations()) * kEmpregados * kDias, benchmark::Counter::kIsRate);
}

std::unique_ptr<db::Connection> Programa(const QString& origem) {
    auto c = std::make_unique<db::Connection>();
    c->openSqlite(origem);
    return c;
}

struct FechaSqlite {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
std::unique_ptr<sqlite3, FechaSqlite> Laco(const QString& origem) { return std::unique_ptr<sqlite3, FechaSqlite>(Abre(origem)); }

void BM_ExportacaoPlanilha(benchmark::State& state) {
    Mede(state, QStringLiteral("teste.xlsx"), Programa, ProgramaPlanilha);
}
BENCHMARK(BM_ExportacaoPlanilha)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportacaoPlanilhaCApi(benchmark::State& state) {
    Mede(state, QStringLiteral("teste.xlsx"), Laco,
         [](sqlite3& db, const QString& caminho) { LacoPlanilha(&db, caminho.toStdString()); });
}
BENCHMARK(BM_ExportacaoPlanilhaCApi)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportacaoTexto(benchmark::State& state) {
    Mede(state, QStringLiteral("consulta.txt"), Programa,
         [](db::Connection& c, const QString& caminho) { ProgramaTexto(c, caminho); });
}
BENCHMARK(BM_ExportacaoTexto)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportacaoTextoCApi(benchmark::State& state) {
    Mede(state, QStringLiteral("consulta.txt"), Laco,
         [](sqlite3& db, const QString& caminho) { LacoTexto(&db, caminho.toStdString()); });
}
BENCHMARK(BM_ExportacaoTextoCApi)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportacaoFixo(benchmark::State& state) {
    Mede(state, QStringLiteral("consulta.prn"), Programa,
         [](db::Connection& c, const QString& caminho) { ProgramaTexto(c, caminho, true); });
}
BENCHMARK(BM_ExportacaoFixo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportacaoFixoCApi(benchmark::State& state) {
    Mede(state, QStringLiteral("consulta.prn"), Laco,
         [](sqlite3& db, const QString& caminho) { LacoFixo(&db, caminho.toStdString(), Separador()); });
}
BENCHMARK(BM_ExportacaoFixoCApi)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peak memory of each export of the program at 5,000 employees × a month, the query's
// result included (the window holds it by design: scripts/bench holds each export's addition
// to BM_ExportacaoConsultaMemoria5000's peak).
void MedePico(benchmark::State& state, const QString& arquivo,
              const std::function<void(db::Connection&, const QString&)>& exporta) {
    const QString origem = Origem5000();
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(arquivo);
    malloc_trim(0);
    double pico = 0;
    for (auto _ : state) {
        medicao::ZeraPico();
        db::Connection c;
        c.openSqlite(origem);
        exporta(c, caminho);
        pico = std::max(pico, medicao::PicoMB());
    }
    state.counters["pico_MB"] = pico;
}

// The query alone, "Executar" as the window holds its result: what every export adds to.
void BM_ExportacaoConsultaMemoria5000(benchmark::State& state) {
    MedePico(state, QStringLiteral("nada"), [](db::Connection& c, const QString&) {
        const ferramentas::ResultadoComando r = ferramentas::ConsultaSomenteLeitura(c, kConsulta);
        benchmark::DoNotOptimize(r.linhas.size());
    });
}
BENCHMARK(BM_ExportacaoConsultaMemoria5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ExportacaoPlanilhaMemoria5000(benchmark::State& state) {
    MedePico(state, QStringLiteral("teste.xlsx"), ProgramaPlanilha);
}
BENCHMARK(BM_ExportacaoPlanilhaMemoria5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ExportacaoTextoMemoria5000(benchmark::State& state) {
    MedePico(state, QStringLiteral("consulta.txt"),
             [](db::Connection& c, const QString& caminho) { ProgramaTexto(c, caminho); });
}
BENCHMARK(BM_ExportacaoTextoMemoria5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ExportacaoFixoMemoria5000(benchmark::State& state) {
    MedePico(state, QStringLiteral("consulta.prn"),
             [](db::Connection& c, const QString& caminho) { ProgramaTexto(c, caminho, true); });
}
BENCHMARK(BM_ExportacaoFixoMemoria5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
