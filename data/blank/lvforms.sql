-- Forms database LVForms.mdb as installed, shared by the programs of the
-- suite.

-- Tax-payment challans: the challan form lists, saves and deletes the
-- ITNS282 rows of the assessee. The Form BA of the earlier edition fills
-- its prepaid taxes from them. Amounts are whole rupees.
CREATE TABLE Challan (
    ChallanID INTEGER PRIMARY KEY AUTOINCREMENT,
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE,
    ChallanNo VARCHAR(10) COLLATE NOCASE,
    ChallanDate DATETIME,
    TaxApplicable INTEGER,
    TypeOfPayment SMALLINT,
    InstallmentNo TINYINT,
    TypeOfTDS SMALLINT,
    IncomeTax INTEGER,
    Surcharge INTEGER,
    EducationCess INTEGER,
    Interest INTEGER,
    Penalty INTEGER,
    Other INTEGER,
    Total INTEGER,
    ChqNo VARCHAR(10) COLLATE NOCASE,
    ChqDate DATETIME,
    DrawnOnBank VARCHAR(250) COLLATE NOCASE,
    DateOfPayment DATETIME,
    BankBranchName VARCHAR(250) COLLATE NOCASE,
    BSRCode VARCHAR(7) COLLATE NOCASE,
    ChallanSrNo VARCHAR(5) COLLATE NOCASE
);
