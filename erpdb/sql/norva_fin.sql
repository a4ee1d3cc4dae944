CREATE TABLE IF NOT EXISTS norva_fin.cliente (
    codigo_cliente INTEGER PRIMARY KEY,
    razao_social   TEXT NOT NULL,
    cnpj           TEXT,
    uf             TEXT,
    cidade         TEXT
);
