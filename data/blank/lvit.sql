-- Income-tax database LVIT.mdb as installed, before the update utility has
-- run. It belongs to the income-tax program of the suite. Of its tables only
-- those that the wealth-tax program reads or that an update step extends,
-- renumbers or rewrites are laid out here, the extended ones with just
-- their key columns and the columns that the statements of the steps
-- use. Tables are keyed by assessee number and assessment-year text
-- (AY). There is no DatabaseVersion table yet: the update creates it, and
-- a database without one reads as version 0.0.

-- Return due dates per assessment year (AY is the first year, as 2014).
-- The wealth-tax start form reads AuditRetDueDate as its due date. The
-- update rewrites the rows of 2010 to 2014 by column position, so the
-- column order matters: AY, due date, audited due date, a third date.
CREATE TABLE AYRetDate (
    AY VARCHAR(10) COLLATE NOCASE,
    RetDueDate VARCHAR(50) COLLATE NOCASE,
    AuditRetDueDate VARCHAR(50) COLLATE NOCASE,
    TPRetDueDate VARCHAR(50) COLLATE NOCASE
);
INSERT INTO AYRetDate VALUES ('2010', '04/08/2010', '15/10/2010', '');
INSERT INTO AYRetDate VALUES ('2011', '31/07/2011', '30/09/2011', '');
INSERT INTO AYRetDate VALUES ('2012', '31/08/2012', '30/09/2012', '');
INSERT INTO AYRetDate VALUES ('2013', '05/08/2013', '30/09/2013', '');
INSERT INTO AYRetDate VALUES ('2014', '31/07/2014', '30/09/2014', '');

-- Deductions claimed. The update renumbers the codes in Deduction.
CREATE TABLE Deduction (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE,
    Deduction INTEGER
);

-- Income from other sources. The update renumbers OthIncomeSource.
CREATE TABLE OthIncome (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE,
    OthIncomeSource INTEGER
);

-- Business income. The update renumbers NatureOfBuss.
CREATE TABLE Business (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE,
    NatureOfBuss INTEGER
);

-- Item lists of the income-tax program. The update turns OtherInfo
-- from text into memo.
CREATE TABLE ITCustomisedItems (
    ItemGroup VARCHAR(50) COLLATE NOCASE,
    Item VARCHAR(250) COLLATE NOCASE,
    OtherInfo VARCHAR(255) COLLATE NOCASE,
    SrNo INTEGER
);

-- Association and trust schedules. The update appends member, deduction,
-- PAN and address columns.
CREATE TABLE AOPIncomeAllocation (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE
);

CREATE TABLE AOPCoTrustGenInfo (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE
);

CREATE TABLE TrustAuthorFounderDetails (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE
);

CREATE TABLE TrusteeManagerDetails (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE
);

CREATE TABLE TrustRelativeDetails (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE
);

CREATE TABLE TrustContribution (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE
);

CREATE TABLE [AOPTrust Details of Amount Accumulated] (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE
);

-- Business schedules. The update appends the PAN status of a partner, the
-- holding status and audit date, the DIN of a key person and the dividend
-- distribution tax amounts.
CREATE TABLE BussPartner (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE
);

CREATE TABLE BussOtherInfo (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE
);

CREATE TABLE KeyPersonsDetails (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE
);

CREATE TABLE [DDT Details] (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE
);

-- Tax deducted or collected at source. The update appends the
-- certificate number, deduction year and amount claimed.
CREATE TABLE TDS (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE
);

CREATE TABLE OtherTDSTCS (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE
);

-- House property. The update appends the 80EE and co-ownership columns.
CREATE TABLE HPStandard (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE
);

-- Deductions under sections 10A to 10BA. The update appends DeductionAY.
CREATE TABLE Deduction10A_10AA_10B_10BA (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE
);

-- Other particulars of the return. The update appends company, assessing
-- officer and schedule applicability columns and sets the flags to No.
CREATE TABLE Assessee_OtherDetails (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE
);

-- Additional capital-gains figures. The update appends the buy-back and
-- section 94(7) amounts and sets the latter to 0.
CREATE TABLE CGAddational (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE
);
