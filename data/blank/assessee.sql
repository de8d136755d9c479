-- Assessee master Assessee.mdb as installed, before the update utility has
-- run. The wealth-tax programs only read it, other programs of the suite
-- write its rows. Date_of_Birth is still a date column here: the update
-- turns it into text.

-- Assessee master: read at start-up (name), by the statement of wealth tax,
-- the Form BA header fill and the challan form (office and residential
-- address). Status, Sex and Residential_Status hold whole-number codes.
CREATE TABLE AssesseeInfo (
    AssesseeNo INTEGER,
    Assessee_Name VARCHAR(250) COLLATE NOCASE,
    FirstName VARCHAR(100) COLLATE NOCASE,
    MiddleName VARCHAR(100) COLLATE NOCASE,
    LastName VARCHAR(100) COLLATE NOCASE,
    Father_Name VARCHAR(250) COLLATE NOCASE,
    PRFather_Name VARCHAR(250) COLLATE NOCASE,
    Office_Name VARCHAR(250) COLLATE NOCASE,
    Address1 VARCHAR(250) COLLATE NOCASE,
    Address2 VARCHAR(250) COLLATE NOCASE,
    Address3 VARCHAR(250) COLLATE NOCASE,
    Address4 VARCHAR(250) COLLATE NOCASE,
    City VARCHAR(100) COLLATE NOCASE,
    District VARCHAR(100) COLLATE NOCASE,
    State VARCHAR(100) COLLATE NOCASE,
    Pin VARCHAR(10) COLLATE NOCASE,
    ResAddress1 VARCHAR(250) COLLATE NOCASE,
    ResAddress2 VARCHAR(250) COLLATE NOCASE,
    ResAddress3 VARCHAR(250) COLLATE NOCASE,
    ResAddress4 VARCHAR(250) COLLATE NOCASE,
    ResCity VARCHAR(100) COLLATE NOCASE,
    ResDistrict VARCHAR(100) COLLATE NOCASE,
    ResState VARCHAR(100) COLLATE NOCASE,
    ResPIN VARCHAR(10) COLLATE NOCASE,
    STDCode VARCHAR(10) COLLATE NOCASE,
    Phone VARCHAR(50) COLLATE NOCASE,
    MobileNo VARCHAR(50) COLLATE NOCASE,
    eMail VARCHAR(100) COLLATE NOCASE,
    Ward VARCHAR(100) COLLATE NOCASE,
    PAN VARCHAR(10) COLLATE NOCASE,
    Status INTEGER,
    Sex INTEGER,
    Residential_Status INTEGER,
    Date_of_Birth DATETIME
);

-- Refund bank account of an assessee, read by the Form BA header fill:
-- the update appends IFSCCode.
CREATE TABLE Bank (
    AssesseeNo INTEGER,
    Bank_Name VARCHAR(250) COLLATE NOCASE,
    Account_Type VARCHAR(50) COLLATE NOCASE,
    Account_Number VARCHAR(50) COLLATE NOCASE
);

-- Item lists kept by the users, by group. The challan form reads the
-- Bank group (bank name in Item, BSR code in OtherInfo1). The update
-- appends OtherInfo4 and City.
CREATE TABLE AICustomisedItems (
    ItemGroup VARCHAR(50) COLLATE NOCASE,
    Item VARCHAR(250) COLLATE NOCASE,
    OtherInfo1 VARCHAR(250) COLLATE NOCASE,
    OtherInfo2 VARCHAR(250) COLLATE NOCASE,
    OtherInfo3 VARCHAR(250) COLLATE NOCASE,
    SrNo INTEGER
);
