/*
 * Fills the database with repeatable pseudo-random data inside one transaction. generate() resets
 * the counts, writes the reference rows and then the shipments, which refer to clients, products
 * and companies by number without looking them up. Both steps draw from a Random seeded from
 * m_seed, so the sequence of draws is part of the data: adding or removing one changes what
 * follows it in that step. The shipments run day by day towards a cumulative box target, and the
 * box count limits how many orders, items and lots are written.
 */
#include "erpdb/demo/demogenerator.h"

#include "erpdb/demo/logobitmap.h"
#include "erpdb/oracleformat.h"
#include "erpdb/statement.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace erpdb {
namespace {

// splitmix64: the same numbers on every platform, unlike the standard distributions.
class Random
{
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed)
    {}

    // The state advances by an odd constant and wraps at 64 bits, so it passes through all 2^64
    // values before repeating; the shifts and multiplications then mix it into the result.
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Both ends are included: between(1, 6) adds a remainder from 0 to 5 to 1. low must not exceed
    // high, since high = low - 1 would make the divisor zero.
    long long between(long long low, long long high)
    {
        return low + static_cast<long long>(next() % static_cast<std::uint64_t>(high - low + 1));
    }
    // percent(30) holds for draws 1 to 30. It uses up one draw whatever the outcome.
    bool percent(int chance) { return between(1, 100) <= chance; }
    double real(double low, double high, int decimals)
    {
        const double scale = std::pow(10.0, decimals);
        // The top 53 bits, the precision of a double, times 2^-53 give a fraction from 0 up to but
        // not including 1. For real(4.0, 24.0, 3) a fraction of 0.5 gives 14.0; rounding to
        // thousandths can still reach 24.0 itself.
        return std::round((low + (high - low) * (next() >> 11) * 0x1.0p-53) * scale) / scale;
    }
    // The list must not be empty, because between(0, -1) would divide by zero. The result refers
    // into the list, so it lasts only as long as the list does.
    template <typename T>
    const T& pick(const std::vector<T>& items)
    {
        return items[static_cast<size_t>(between(0, static_cast<long long>(items.size()) - 1))];
    }

private:
    std::uint64_t m_state;
};

// Turns days since 1970-01-01 into a Gregorian date. Years are counted from March, which puts the
// leap day at the end. Day 0 becomes 719468: era 4, day 135080 of the era, year 369 of it, day 306
// of that year, month index 10, hence 1 January 1970.
DateTime civilFromDays(long long days)
{
    days += 719468;
    // An era is 400 years, or 146097 days. Integer division rounds towards zero, so negative days
    // are shifted first to round down.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month 0 is March. Five months from March hold 153 days, and the same ratio gives back each
    // month's first day below.
    const long long mp = (5 * doy + 2) / 153;
    DateTime d;
    d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close a year that began in March, so they belong to the next calendar
    // year.
    d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
    return d;
}

// Takes days since 1970-01-01; without a time the result stands for midnight.
std::string dateText(long long days, int hour = 0, int minute = 0, int second = 0)
{
    DateTime d = civilFromDays(days);
    d.hour = hour;
    d.minute = minute;
    d.second = second;
    return oracleformat::isoText(d);
}

// Kept as text so that leading zeros survive, as in "00417". Each digit takes one draw.
std::string digits(Random& random, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('0' + random.between(0, 9));
    return text;
}

struct Company
{
    long long code;
    const char* name;
    const char* uf;
    const char* cidade;
    // Percentage of the orders. The shares add up to 100, and a share of 0 means neither load
    // lists nor orders.
    int share;
};

// The codes 1, 2 and 7 are also written out in writeReferenceData(), for the logo and the
// permissions, so changing one here means changing it there.
const std::vector<Company> kCompanies{
    {1, "Norva Alimentação Hospitalar Ltda", "SP", "Campinas", 55},
    {2, "Frigorífico Ação Sul S.A.", "RS", "Passo Fundo", 20},
    {3, "Nutrição Clínica do Nordeste Ltda", "PE", "Recife", 15},
    {7, "Laticínios Serra Azul Ltda", "MG", "Uberlândia", 0},
    {120, "Norva Exportação e Logística S.A.", "PR", "Maringá", 10},
};

// The city is appended after a space, which is why many entries end in "de": "Santa Casa de" and
// "Recife" give "Santa Casa de Recife".
const std::vector<std::string> kClientKinds{
    "Hospital",       "Hospital Municipal de", "Santa Casa de",
    "Clínica",        "Hospital São Lucas de", "Instituto do Coração de",
    "Maternidade de", "Hospital Regional de",  "Casa de Saúde de",
    "Policlínica de"};
const std::vector<std::string> kCities{"Campinas",  "Sorocaba",   "Ribeirão Preto", "São José dos Campos",
                                       "Jundiaí",   "Piracicaba", "Bauru",          "Franca",
                                       "Limeira",   "Marília",    "Curitiba",       "Londrina",
                                       "Joinville", "Blumenau",   "Porto Alegre",   "Caxias do Sul",
                                       "Recife",    "Olinda",     "Maceió",         "João Pessoa",
                                       "Natal",     "Uberlândia", "Juiz de Fora",   "Goiânia",
                                       "Anápolis",  "Cuiabá",     "Vitória",        "Niterói"};
const std::vector<std::string> kStates{"SP", "PR", "SC", "RS", "PE", "AL", "PB",
                                       "RN", "MG", "GO", "MT", "ES", "RJ"};

// 22 kinds and 7 packings make 154 descriptions for 240 products, so some descriptions repeat and
// only the numbers tell those products apart.
const std::vector<std::string> kProductKinds{"Peito de Frango Cozido em Cubos",
                                             "Filé de Frango Grelhado",
                                             "Carne Bovina Moída Cozida",
                                             "Patinho em Tiras",
                                             "Filé de Tilápia",
                                             "Purê de Batata",
                                             "Arroz Branco Cozido",
                                             "Feijão Carioca Cozido",
                                             "Legumes Cozidos no Vapor",
                                             "Sopa de Legumes",
                                             "Caldo de Carne",
                                             "Dieta Enteral Padrão",
                                             "Dieta Enteral Hiperproteica",
                                             "Suplemento Proteico em Pó",
                                             "Mingau de Aveia",
                                             "Creme de Abóbora",
                                             "Frango Desfiado",
                                             "Almôndegas ao Sugo",
                                             "Iogurte Natural Desnatado",
                                             "Gelatina Diet",
                                             "Pudim Sem Lactose",
                                             "Pão de Forma Integral"};
const std::vector<std::string> kPackings{"1 kg", "500 g", "2,5 kg", "200 ml", "1 L", "300 g", "5 kg"};

const std::vector<std::pair<const char*, const char*>> kErrorMessages{
    {"ORA-00001", "Registro já cadastrado."},
    {"ORA-01017", "Usuário ou senha inválidos."},
    {"ORA-01031",
     "Você não tem permissão para executar esta operação.\nSolicite o acesso ao administrador do sistema."},
    {"ORA-01722", "Valor numérico inválido. Verifique os números informados nos filtros."},
    {"ORA-01843", "Mês inválido na data informada."},
    {"ORA-01847", "Dia inválido na data informada."},
    {"ORA-02291", "Registro relacionado não encontrado."},
    {"ORA-02292", "O registro possui dependentes e não pode ser excluído."},
    {"ORA-03113", "A conexão com o banco de dados foi perdida.\nFeche o sistema e entre novamente."},
    {"ORA-12899", "O valor informado é maior do que o campo permite."},
};

} // namespace

DemoGenerator::DemoGenerator(sqlite3* db, long long boxes, std::string userName)
    : m_db(db)
    , m_boxes(boxes)
    , m_userName(std::move(userName))
{
    // The lambda takes an unsigned char because toupper is undefined for negative values, which
    // bytes of accented letters can be. "norva$admin" becomes "NORVA$ADMIN".
    std::transform(m_userName.begin(), m_userName.end(), m_userName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
}

DemoCounts DemoGenerator::generate(long long today, const Progress& progress)
{
    // Without the reset a second call would add to the counts of the first.
    m_counts = {};
    // Stays outside the try block: if it fails, no transaction has been opened and there is
    // nothing to roll back.
    execute(m_db, "begin");
    try {
        writeReferenceData();
        writeShipments(today, progress);
        execute(m_db, "commit");
    } catch (...) {
        // Called directly with its result ignored, so that the exception being handled is the one
        // that reaches the caller.
        sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
        throw;
    }
    return m_counts;
}

void DemoGenerator::writeReferenceData()
{
    Random random(m_seed);
    // The inserts name no columns, so the parameters must follow the column order of the tables.
    Statement(m_db, "insert or replace into main.erp_config values ('default_user', ?1)")
        .bind(1, m_userName)
        .run();

    Statement permission(m_db, "insert or ignore into main.usuario_empresa values (?1, ?2)");
    Statement company(m_db, "insert into norva_fis.empresa values (?1, ?2, ?3, ?4, ?5, ?6)");
    const std::vector<unsigned char> logo = makeLogoBitmap(240, 64);
    for (const auto& c : kCompanies) {
        company.bind(1, c.code)
            .bind(2, std::string(c.name))
            .bind(3, std::string(c.uf))
            .bind(4, std::string(c.cidade));
        company.bind(5, digits(random, 14));
        // The other companies leave parameter 6 unbound. They would receive this picture too if
        // Statement carried a binding over from one run() to the next.
        if (c.code == 1)
            company.bindBlob(6, logo.data(), static_cast<int>(logo.size()));
        company.run();
        // The user gets every company but 7, which also has no shipments.
        if (c.code != 7)
            permission.bind(1, m_userName).bind(2, c.code).run();
        ++m_counts.companies;
    }
    // A second user who may see company 2 only. If the main user is ANA as well, this pair comes
    // up twice, hence "or ignore" in the statement.
    permission.bind(1, std::string("ANA")).bind(2, 1LL).run();

    Statement message(m_db, "insert or replace into main.erro_mensagem values (?1, ?2)");
    for (const auto& [pattern, text] : kErrorMessages)
        message.bind(1, std::string(pattern)).bind(2, std::string(text)).run();

    Statement client(m_db, "insert into norva_fin.cliente values (?1, ?2, ?3, ?4, ?5)");
    // The upper bound must stay equal to kClients in writeShipments(), which draws client numbers
    // from 1 to that limit.
    for (long long code = 1; code <= 300; ++code) {
        const std::string city = random.pick(kCities);
        const std::string name = random.pick(kClientKinds) + " " + city + (random.percent(30) ? " Ltda" : "");
        client.bind(1, code)
            .bind(2, name)
            .bind(3, digits(random, 14))
            .bind(4, random.pick(kStates))
            .bind(5, city);
        client.run();
        ++m_counts.clients;
    }

    Statement product(m_db, "insert into norva_ven.produto values (?1, ?2, ?3, ?4, ?5)");
    // Must stay equal to kProducts in writeShipments().
    for (long long sequencial = 1; sequencial <= 240; ++sequencial) {
        // A medical device's ANVISA registration: 11 digits, those of the demo in the 80 range.
        const std::string anvisa = "80" + digits(random, 9);
        // The code is derived from sequencial but never equal to it: 1 gets "10" and 240 gets
        // "727".
        product.bind(1, sequencial).bind(2, std::to_string(sequencial * 3 + 7));
        product.bind(3, random.pick(kProductKinds) + " " + random.pick(kPackings));
        product.bind(4, anvisa);
        // Of ten rolls, 1 and 2 bind 1, 3 to 9 bind 0, and 10 leaves the parameter unbound.
        const long long roll = random.between(1, 10);
        if (roll <= 2)
            product.bind(5, 1LL);
        else if (roll <= 9)
            product.bind(5, 0LL);
        product.run();
        ++m_counts.products;
    }
}

void DemoGenerator::writeShipments(long long today, const Progress& progress)
{
    // A seed of its own keeps the shipments independent of how many draws writeReferenceData()
    // makes.
    Random random(m_seed ^ 0xb0c5);
    constexpr int kDays = 60;
    constexpr long long kProducts = 240;
    constexpr long long kClients = 300;
    // One reception per 250 boxes, so 80 for 20000 boxes; up to 10000 boxes the minimum of 40
    // applies.
    const long long receptions = std::max(40LL, m_boxes / 250);

    Statement reception(m_db, "insert into norva_pcp.recepcao_item_rastreado values (?1, ?2, ?3)");
    for (long long id = 1; id <= receptions; ++id) {
        // Falls between 90 days ago and yesterday.
        const long long day = today - kDays - 30 + random.between(0, kDays + 29);
        // The lot code takes the last two digits of the year from the date text, which must
        // therefore start with a four-digit year: a date in 2024 gives "L24" and five more digits.
        reception.bind(1, id)
            .bind(2, "L" + dateText(day).substr(2, 2) + digits(random, 5))
            .bind(3, dateText(day));
        reception.run();
        ++m_counts.receptions;
    }

    Statement loadList(m_db, "insert into norva_ven.romaneio values (?1, ?2, ?3, ?4)");
    Statement order(m_db, "insert into norva_ven.pedido values (?1, ?2, ?3, ?4, ?5)");
    Statement invoice(m_db, "insert into norva_mat.nota_saida values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    Statement item(m_db, "insert into norva_ven.item_pedido values (?1, ?2, ?3, ?4, ?5)");
    Statement itemLot(m_db, "insert into norva_ven.item_pedido_lote values (?1, ?2)");
    Statement box(m_db,
                  "insert into norva_pcp.lote_entrada values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");

    long long boxId = 0, pallet = 5000, palletFill = 0;
    long long loadListId = 0, orderId = 0, itemId = 0, itemLotId = 0;
    long long invoiceNumber = 10000;
    // Gives 20 reports for 20000 boxes, one per 1000. The minimum of 1 avoids a remainder by zero
    // when there are fewer than 20 boxes.
    const long long progressStep = std::max(1LL, m_boxes / 20);
    for (int dayIndex = 0; dayIndex < kDays && boxId < m_boxes; ++dayIndex) {
        const long long day = today - kDays + 1 + dayIndex;
        // A running total, not a daily quota, so rounding never loses boxes: 20000 boxes give 333,
        // 666 and so on, and exactly 20000 on the last day, which is today.
        const long long dayTarget = m_boxes * (dayIndex + 1) / kDays;
        std::vector<std::pair<long long, long long>> dayLoadLists; // (company, load list)
        for (const auto& c : kCompanies) {
            // Share 55 gives three lists a day, 20 gives two, and 15 or 10 gives one. Each company
            // that can receive orders needs at least one, or the pick from candidates below would
            // have an empty list.
            for (int n = 0; c.share > 0 && n < 1 + c.share / 20; ++n) {
                ++loadListId;
                loadList.bind(1, loadListId).bind(2, c.code);
                // Hour and minute are decided separately, so about a quarter of the lists fall
                // exactly at midnight.
                loadList.bind(3,
                              dateText(day, random.percent(50) ? static_cast<int>(random.between(5, 18)) : 0,
                                       random.percent(50) ? static_cast<int>(random.between(0, 59)) : 0));
                loadList.bind(4, "ABC" + digits(random, 4)).run();
                dayLoadLists.emplace_back(c.code, loadListId);
                ++m_counts.loadLists;
            }
        }
        // Ends because each pass adds at least one box: an order has at least one item, an item at
        // least one lot and a lot at least one box.
        while (boxId < dayTarget) {
            long long roll = random.between(1, 100);
            const Company* company = &kCompanies.front();
            // Walks the shares, taking each off the roll until the rest fits. A roll of 60 leaves
            // 5 after company 1 and lands on company 2. The roll stays at 1 or more, so a share of
            // 0 is never chosen.
            for (const auto& c : kCompanies) {
                if (roll <= c.share) {
                    company = &c;
                    break;
                }
                roll -= c.share;
            }
            // Only lists of the order's own company qualify, so order, invoice and load list agree
            // on the company.
            std::vector<long long> candidates;
            for (const auto& [code, id] : dayLoadLists) {
                if (code == company->code)
                    candidates.push_back(id);
            }
            const long long loadListOfOrder = random.pick(candidates);
            const long long client = random.between(1, kClients);
            ++orderId;
            order.bind(1, orderId).bind(2, company->code).bind(3, client).bind(4, loadListOfOrder);
            order.bind(5, dateText(day - random.between(1, 4))).run();
            ++m_counts.orders;

            // Most invoices carry the date only; some were issued late in the evening.
            const bool late = random.percent(6);
            // Each order has exactly one invoice, which shares its id; the printed number runs
            // separately, from 10001.
            invoice.bind(1, orderId)
                .bind(2, company->code)
                .bind(3, ++invoiceNumber)
                .bind(4, std::string("1"));
            invoice.bind(5, late ? dateText(day, static_cast<int>(random.between(20, 23)),
                                            static_cast<int>(random.between(0, 59)),
                                            static_cast<int>(random.between(0, 59)))
                                 : dateText(day));
            invoice.bind(6, client).bind(7, orderId).bind(8, loadListOfOrder).run();
            ++m_counts.invoices;

            const long long items = random.between(1, 6);
            // The target is tested before a row is written, here and in the lot loop, so no item
            // is left without a lot and no lot without a box. The day's last order may get fewer
            // items than drawn.
            for (long long i = 0; i < items && boxId < dayTarget; ++i) {
                const long long productId = random.between(1, kProducts);
                ++itemId;
                item.bind(1, itemId)
                    .bind(2, orderId)
                    .bind(3, productId)
                    .bind(4, static_cast<double>(random.between(10, 400)));
                item.bind(5, std::string(random.percent(92) ? "L" : "G")).run();
                ++m_counts.orderItems;
                const long long lots = random.between(1, 2);
                for (long long lot = 0; lot < lots && boxId < dayTarget; ++lot) {
                    ++itemLotId;
                    itemLot.bind(1, itemLotId).bind(2, itemId).run();
                    ++m_counts.itemLots;
                    // Boxes of one item lot share their origin and expiry; a few have no
                    // origin or an origin without a traced reception.
                    const long long originRoll = random.between(1, 100);
                    // With 80 receptions, rolls 1 to 3 give 0, meaning no origin, 4 to 6 give a
                    // number from 81 to 1080 that no reception has, and the rest a number from 1
                    // to 80.
                    const long long origin = originRoll <= 3   ? 0
                                             : originRoll <= 6 ? receptions + random.between(1, 1000)
                                                               : random.between(1, receptions);
                    const std::string expiry = dateText(day + random.between(60, 180));
                    // Cut to what the day still lacks: at box 325 with a target of 333, at most 8
                    // are added.
                    const long long count = std::min(random.between(1, 19), dayTarget - boxId);
                    for (long long b = 0; b < count; ++b) {
                        ++boxId;
                        // A pallet holds 40 boxes: box 41 opens pallet 5001. The fill carries on
                        // across lots, orders and days, so one pallet can mix them.
                        if (++palletFill > 40) {
                            ++pallet;
                            palletFill = 1;
                        }
                        const double net = random.real(4.0, 24.0, 3);
                        box.bind(1, boxId).bind(2, productId).bind(3, itemLotId);
                        if (origin > 0)
                            box.bind(4, origin);
                        box.bind(5, pallet).bind(6, expiry);
                        box.bind(7, static_cast<double>(random.between(1, 24))).bind(8, net);
                        box.bind(9, random.real(0.35, 1.2, 3));
                        // About one box in 2000 leaves this number unbound; otherwise box 1 gets
                        // 100000001.
                        if (random.between(1, 2000) > 1)
                            box.bind(10, 100000000 + boxId);
                        box.run();
                        // An empty std::function would throw when called, so progress is tested
                        // first.
                        if (boxId % progressStep == 0 && progress)
                            progress(boxId, m_boxes);
                    }
                }
            }
        }
    }
    m_counts.boxes = boxId;
}

} // namespace erpdb
