#include "host/seed.h"

#include <charconv>

#include "outside/datos/table.h"
#include "outside/db/connection.h"

namespace host {
namespace {

// Country codes are ISO 3166 alpha-3; provinces carry INDEC's codes; localities their postal
// codes; document types the tax authority's codes.
const std::vector<SeedTable> kDemoData = {
    {"TAB_TEL_TIPOS", {"ID_TIPO_TEL", "DESCRIPCION"},
     {{"1", "Particular"}, {"2", "Celular"}, {"3", "Laboral"}, {"4", "Fax"}, {"5", "Mensajes"}}},
    {"TAB_PAISES", {"ID_PAIS", "DESCRIPCION"},
     {{"ARG", "Argentina"}, {"BOL", "Bolivia"}, {"BRA", "Brasil"}, {"CHL", "Chile"}, {"PRY", "Paraguay"},
      {"URY", "Uruguay"}}},
    {"Tab_Provincias", {"ID_PROVINCIA", "DESCRIPCION", "ID_PAIS"},
     {{"02", "Ciudad Autónoma de Buenos Aires", "ARG"}, {"06", "Buenos Aires", "ARG"},
      {"10", "Catamarca", "ARG"}, {"14", "Córdoba", "ARG"}, {"18", "Corrientes", "ARG"}, {"22", "Chaco", "ARG"},
      {"26", "Chubut", "ARG"}, {"30", "Entre Ríos", "ARG"}, {"34", "Formosa", "ARG"}, {"38", "Jujuy", "ARG"},
      {"42", "La Pampa", "ARG"}, {"46", "La Rioja", "ARG"}, {"50", "Mendoza", "ARG"}, {"54", "Misiones", "ARG"},
      {"58", "Neuquén", "ARG"}, {"62", "Río Negro", "ARG"}, {"66", "Salta", "ARG"}, {"70", "San Juan", "ARG"},
      {"74", "San Luis", "ARG"}, {"78", "Santa Cruz", "ARG"}, {"82", "Santa Fe", "ARG"},
      {"86", "Santiago del Estero", "ARG"}, {"90", "Tucumán", "ARG"},
      {"94", "Tierra del Fuego, Antártida e Islas del Atlántico Sur", "ARG"}}},
    {"Tab_Localidades", {"ID_LOCALIDAD", "ID_PAIS", "ID_PROVINCIA", "DESCRIPCION"},
     {{"1000", "ARG", "02", "Ciudad Autónoma de Buenos Aires"}, {"1900", "ARG", "06", "La Plata"},
      {"7600", "ARG", "06", "Mar del Plata"}, {"8000", "ARG", "06", "Bahía Blanca"},
      {"5000", "ARG", "14", "Córdoba"}, {"5800", "ARG", "14", "Río Cuarto"}, {"2000", "ARG", "82", "Rosario"},
      {"3000", "ARG", "82", "Santa Fe"}, {"5500", "ARG", "50", "Mendoza"},
      {"4000", "ARG", "90", "San Miguel de Tucumán"}, {"4400", "ARG", "66", "Salta"},
      {"8300", "ARG", "58", "Neuquén"}, {"9410", "ARG", "94", "Ushuaia"}}},
    {"TAB_NACIONALIDADES", {"ID_PAIS", "DESCRIPCION"},
     {{"ARG", "Argentina"}, {"BOL", "Boliviana"}, {"BRA", "Brasileña"}, {"CHL", "Chilena"}, {"PRY", "Paraguaya"},
      {"URY", "Uruguaya"}}},
    {"DOCUMENTOS_TIPOS", {"ID_TIPO_DOC", "DESCRIPCION", "ID_TRIBUTARIO"},
     {{"96", "DNI", "96"}, {"80", "CUIT", "80"}, {"86", "CUIL", "86"}, {"89", "LE", "89"}, {"90", "LC", "90"},
      {"94", "Pasaporte", "94"}}},
    // The parameters every window reads as it opens, so that a fresh installation asks for none.
    {"xParametros", {"ID_SET_DATOS", "ID_PARAMETRO", "DESCRIPCION", "TIPO", "VALOR_INTEGER"},
     {{"1", "Idioma", "Idioma de trabajo (0: sin traducción)", "INTEGER", "0"},
      {"1", "LockTimeOut", "Espera de bloqueos en segundos (0: 15)", "INTEGER", "0"},
      {"1", "Browse_Alto_Fila", "Alto de fila de las listas (0: 10)", "INTEGER", "0"}}},
    {"IVA", {"ID_IVA", "DESCRIPCION"},
     {{"RI", "Responsable Inscripto"}, {"MT", "Monotributista"}, {"EX", "Exento"}, {"CF", "Consumidor Final"},
      {"NR", "No Responsable"}}},
};

// A text as the column's type binds it: whole numbers for the integer types, else the text.
db::Param param_for(const datos::FieldInfo& f, const std::string& text) {
    switch (f.type) {
        case datos::FieldType::Byte:
        case datos::FieldType::Short:
        case datos::FieldType::Long: {
            std::int64_t n = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec == std::errc() && end == text.data() + text.size()) return n;
            return text;
        }
        default:
            return text;
    }
}

}  // namespace

const std::vector<SeedTable>& demo_data() { return kDemoData; }

SeedOutcome seed_demo_data(db::Connection& c) {
    SeedOutcome out;
    c.begin();
    try {
        for (const SeedTable& t : kDemoData) {
            const datos::TableDef* def = datos::find_table(t.table);
            if (!def || def->alias_of()) continue;
            std::vector<const datos::FieldInfo*> fields;
            for (const std::string& column : t.columns) {
                const datos::Field* f = def->prototype().find(column);
                if (!f || !f->info().stored) out.mismatched.push_back(t.table + "." + column);
                else fields.push_back(&f->info());
            }
            if (fields.size() != t.columns.size()) continue;
            std::string sql = "INSERT INTO " + def->sql_name() + " (";
            std::string marks;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                sql += (i ? ", " : "") + fields[i]->name;
                marks += i ? ", ?" : "?";
            }
            sql += ") VALUES (" + marks + ")";
            for (const auto& row : t.rows) {
                db::Params params;
                for (std::size_t i = 0; i < fields.size(); ++i) params.push_back(param_for(*fields[i], row.at(i)));
                c.execute(sql, params);
            }
            out.seeded.push_back(def->name());
        }
        c.commit();
    } catch (...) {
        c.rollback();
        throw;
    }
    return out;
}

void create_demo_database(db::Connection& c) {
    datos::create_schema(c);
    seed_demo_data(c);
}

}  // namespace host
